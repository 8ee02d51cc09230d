#include "ProcessorState.h"

#include "core/Def.h"

// The same order of tests as a step makes (a held key restarts the clock; a HALT request ends
// a WAIT; HALT mode discards a request).
ProcessorState CurrentProcessorState()
{
    const bool keyHeld = KeyIndex1 != 0 || KeyIndex2 != 0;
    if (!(ControlRegister.Word() & ControlRunning) && !keyHeld)
        return ProcessorState::ClockStopped;
    const bool haltMode = PSW & HaltModeBit;
    if (WaitLatch && !HaltRequest)
        return ProcessorState::Waiting;
    if (HaltRequest && !haltMode && !StepLatch)
        return ProcessorState::HaltRequest;
    return haltMode ? ProcessorState::HaltMode : ProcessorState::Running;
}

bool NextStepExecutes()
{
    const ProcessorState state = CurrentProcessorState();
    return state != ProcessorState::ClockStopped && state != ProcessorState::Waiting;
}

bool FastClock() { return ControlRegister.Word() & ControlFastClock; }

std::string_view StateText(ProcessorState state)
{
    switch (state) {
    case ProcessorState::ClockStopped: return "clock stopped";
    case ProcessorState::Waiting: return "waiting";
    case ProcessorState::HaltRequest: return "HALT request";
    case ProcessorState::HaltMode: return "HALT mode";
    case ProcessorState::Running: return "running";
    }
    return "";
}

std::string_view ClockText() { return FastClock() ? "fast clock" : "slow clock"; }
