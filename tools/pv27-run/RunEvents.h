// What a firmware run reports as it happens: each entry into HALT mode and each trap through a
// vector, one line on standard error with the address and the vector, and counted for --state json.
// It watches every step, so it is set as the run's observer for the whole run; what a step will
// do comes from the debugger's preview of it (debugger/StepPreview.h).
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "core/Cpu.h"
#include "debugger/StepPreview.h"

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
    StepPreview preview;
    uint16_t pc = 0, psw = 0;
    int64_t halts = 0, traps = 0;
};
