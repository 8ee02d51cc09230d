// The run controls: a single step with the window open, and runs by a count of steps or to a
// breakpoint, which hide the window and leave the stopping to the run slice.
#include "DebugEdits.h"
#include "DebugForm.h"
#include "debugger/Numbers.h"
#include "core/Cpu.h"

void TDebugForm::StepGroupBoxClick() { ActivateGroup(StepGroupBox, StepGroupBox); }

void TDebugForm::TraceGroupBoxClick() { ActivateGroup(TraceGroupBox, TraceEdit); }

void TDebugForm::BpGroupBoxClick() { ActivateGroup(BpGroupBox, BpEdit); }

void TDebugForm::TraceEditChange() { FilterDigits(TraceEdit, 10); }

void TDebugForm::BpEditChange() { FilterDigits(BpEdit, Radix); }

void TDebugForm::StepButtonClick()
{
    // The step's cost is no concern of the run slice's budget.
    CpuStep();
    SetListOrigin(PC.Word());
    ActivateGroup(StepGroupBox, StepGroupBox);
}

void TDebugForm::TraceButtonClick()
{
    const int32_t n = TextToNumber(TraceEdit->text().toLatin1().toStdString(), 10);
    ActivateGroup(TraceGroupBox, TraceEdit);
    if (n <= 0)
        return;
    BreakAddress = -1;
    TraceCount = n;
    hide();
}

void TDebugForm::BpButtonClick()
{
    const int32_t a = TextToNumber(BpEdit->text().toLatin1().toStdString(), Radix);
    ActivateGroup(BpGroupBox, BpEdit);
    BreakAddress = a;
    TraceCount = -1;
    hide();
}
