// What a firmware run reports as it happens: each entry into HALT mode and each trap through a
// vector, one line on standard error with the address and the vector, and counted for --state json.
// It watches every step, so it is set as the run's observer for the whole run.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "core/Cpu.h"

class RunEvents final : public StepObserver {
public:
    // report takes each line (without its line end); tick is read when a line is made.
    RunEvents(std::function<void(const std::string&)> report, const int64_t& tick);

    void BeforeStep() override;
    void AfterStep() override;

    int64_t Halts() const { return halts; }
    int64_t Traps() const { return traps; }

private:
    std::function<void(const std::string&)> report;
    const int64_t& tick;
    uint16_t pc = 0, psw = 0, sp = 0, word = 0;
    int64_t halts = 0, traps = 0;
};

// The vector a step took, from the state before it (psw, sp and the word at pc) and after it:
// the stack two words lower and PC and PSW as a vector gives them. An instruction that traps by
// itself (EMT, TRAP, IOT, BPT) and the trace bit name their vector; otherwise the first vector
// that fits. 0 when the step took none.
uint16_t TrapVectorTaken(uint16_t psw, uint16_t sp, uint16_t word);
