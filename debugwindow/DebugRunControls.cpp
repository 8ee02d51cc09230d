#include "DebugRunControls.h"

#include "DebugAddresses.h"
#include "DebugEdits.h"
#include "debugger/DebugSession.h"
#include "debugger/Numbers.h"
#include "core/Cpu.h"

void TRunControls::StepGroupBoxClick() { editing.ActivateGroup(StepGroupBox, StepGroupBox); }

void TRunControls::TraceGroupBoxClick() { editing.ActivateGroup(TraceGroupBox, TraceEdit); }

void TRunControls::BpGroupBoxClick() { editing.ActivateGroup(BpGroupBox, BpEdit); }

void TRunControls::TraceEditChange() { FilterDigits(TraceEdit, 10); }

void TRunControls::BpEditChange()
{
    FilterAddress(BpEdit, *editing.Symbols);
    list.Controls.PaintBox->update(); // its mark moves with the field
}

int32_t TRunControls::BreakpointShown() const
{
    const QString text = BpEdit->text().trimmed();
    if (text.isEmpty())
        return -1;
    return AddressFromText(text, *editing.Symbols).value_or(-1);
}

void TRunControls::StepButtonClick()
{
    // The step's cost is no concern of the run slice's budget; a trace that is on gets its line.
    Step();
    list.SetListOrigin(PC.Word());
    editing.ActivateGroup(StepGroupBox, StepGroupBox);
}

void TRunControls::TraceButtonClick()
{
    const int32_t n = TextToNumber(TraceEdit->text().toLatin1().toStdString(), 10);
    editing.ActivateGroup(TraceGroupBox, TraceEdit);
    if (n <= 0)
        return;
    BreakAddress = -1;
    TraceCount = n;
    HideWindow();
}

void TRunControls::BpButtonClick()
{
    const std::optional<int32_t> a = AddressFromText(BpEdit->text(), *editing.Symbols);
    editing.ActivateGroup(BpGroupBox, BpEdit);
    if (!a) {
        // A name no label has: no run, and the name is selected to be mended.
        BpEdit->selectAll();
        return;
    }
    BreakAddress = *a;
    TraceCount = -1;
    HideWindow();
}

void TRunControls::StartClock()
{
    ControlRegister.SetWord(ControlRegister.Word() | ControlRunning);
    editing.RepaintPanes();
}

void TRunControls::Step()
{
    if (BeforeStep)
        BeforeStep();
    if (Engine)
        Engine->StepInto();
    else
        CpuStepObserved(); // a trace that is on gets the step's line
    if (AfterStep)
        AfterStep();
}

void TRunControls::StepKey()
{
    Step();
    list.FollowPc();
    editing.EndEdit();
}

void TRunControls::StepOver()
{
    // The engine's step over decides; on a stopped clock it is one step, which shows that nothing moves.
    if (const std::optional<uint16_t> back = DebugSession::StepOverReturn())
        RunTo(*back);
    else
        StepKey();
}

void TRunControls::RunTo(uint16_t address)
{
    editing.EndEdit();
    BreakAddress = address;
    TraceCount = -1;
    HideWindow();
}
