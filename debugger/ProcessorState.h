// What the processor will do at its next step, in the debugger's words: the states a step decides
// between (stopped clock, waiting, a pending HALT request, HALT mode, executing) and the clock.
#pragma once

#include <string_view>

enum class ProcessorState {
    ClockStopped, // the control register's running bit is clear and no key is held
    Waiting,      // after WAIT, until a HALT request
    HaltRequest,  // the next step executes HALT in place of the next instruction
    HaltMode,     // executing, in HALT mode
    Running,      // executing
};

ProcessorState CurrentProcessorState();

// False when the next step executes nothing: a stopped clock or a WAIT.
bool NextStepExecutes();

bool FastClock();

// "clock stopped", "waiting", "HALT request", "HALT mode", "running".
std::string_view StateText(ProcessorState state);
// "slow clock" or "fast clock".
std::string_view ClockText();
