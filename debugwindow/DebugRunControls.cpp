#include "DebugRunControls.h"

#include "DebugEdits.h"
#include "debugger/Numbers.h"
#include "core/Cpu.h"

void TRunControls::StepGroupBoxClick() { editing.ActivateGroup(StepGroupBox, StepGroupBox); }

void TRunControls::TraceGroupBoxClick() { editing.ActivateGroup(TraceGroupBox, TraceEdit); }

void TRunControls::BpGroupBoxClick() { editing.ActivateGroup(BpGroupBox, BpEdit); }

void TRunControls::TraceEditChange() { FilterDigits(TraceEdit, 10); }

void TRunControls::BpEditChange()
{
    FilterDigits(BpEdit, Radix);
    list.Controls.PaintBox->update(); // its mark moves with the field
}

int32_t TRunControls::BreakpointShown() const
{
    const QString text = BpEdit->text().trimmed();
    return text.isEmpty() ? -1 : TextToNumber(text.toLatin1().toStdString(), Radix);
}

void TRunControls::StepButtonClick()
{
    // The step's cost is no concern of the run slice's budget.
    CpuStep();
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
    const int32_t a = TextToNumber(BpEdit->text().toLatin1().toStdString(), Radix);
    editing.ActivateGroup(BpGroupBox, BpEdit);
    BreakAddress = a;
    TraceCount = -1;
    HideWindow();
}

void TRunControls::StartClock()
{
    ControlRegister.SetWord(ControlRegister.Word() | ControlRunning);
    editing.RepaintPanes();
}
