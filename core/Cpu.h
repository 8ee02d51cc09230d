// The processor's entry points: reset, one step, and the run slice of the 10 ms run timer.
#pragma once

#include <cstdint>
#include <functional>

#include "Dispatch.h"
#include "Decoder.h"
#include "Srcdst.h"
#include "Vectors.h"
#include "Def.h"

void CpuReset();

// Performs the trap entry for vector v: pushes PSW and PC, loads both from the vector.
void TrapEntry(uint16_t vector);

// Steps 2-8 of CpuStep, for a stopped clock or a set latch; out of line because they are rare.
// Returns the step's cost (cost, or more after a reset), negated when the step ends there. Passed
// and returned by value so that the common step keeps its cost in a register, not on the stack.
int32_t StartUnusualStep(int32_t cost);

// The end of every step that executes an instruction: PC made even, the trace trap, the trap entry.
[[gnu::always_inline]] inline void FinishStep(uint16_t vector)
{
    if (PC.Word() & 1)
        PC.SetWord(PC.Word() & 0xFFFE);
    // The T bit tested is the one the instruction left; RTT's latch defers the trap by one step.
    if ((PSW & FlagT) && vector == 0 && !RttLatch)
        vector = BptVector; // the trace trap shares the vector of BPT
    if (vector != 0)
        TrapEntry(vector);
    RttLatch = false;
}

// Executes one step and returns its cost in time units (1, 8 or 64). Defined here, so that the
// loops that call it compile the common step into themselves.
inline int32_t CpuStep()
{
    const uint16_t control = ControlRegister.Word();
    int32_t cost = (control & ControlFastClock) ? 1 : 8;
    // Running with every latch clear is by far the commonest state: then steps 2-8 change nothing
    // (a held key only sets the running bit again), so they are skipped.
    if (!(control & ControlRunning) || (ResetLatch | HaltRequest | StepLatch | WaitLatch)) {
        cost = StartUnusualStep(cost);
        if (cost < 0)
            return -cost;
    }

    if (HaltRequest) {
        // HALT in place of the next instruction, which stays unfetched: PC is not advanced.
        HaltRequest = false;
        Opcode = 0x0000;
    } else {
        SizeMask = 0xFFFE;
        FetchInstructionWord();
    }
    FinishStep(ExecuteDecoded());
    return cost;
}

// Executes count steps (none for count <= 0), exactly as count calls of CpuStep would, in a loop
// that keeps PC in a host register across plain instructions. The benchmarks and pv27-run's
// yardstick run through it; the run slice uses the same loop.
void CpuRunSteps(int64_t count);

// What watches the steps of the run slice while RunObserver points to it: BeforeStep and AfterStep
// are called around every step, CpuStep by CpuStep. Set only between run slices.
class StepObserver {
public:
    virtual void BeforeStep() = 0;
    virtual void AfterStep() = 0;

protected:
    ~StepObserver() = default;
};

// One tick of the run timer; with RunObserver set, one step at a time through CpuStep, with the
// observer's calls around each, and otherwise the same. showDebugWindow is called when a trace count runs out or PC reaches
// BreakAddress; it is expected to pause emulation (EmulationPaused, TraceCount, BreakAddress).
void RunSlice(const std::function<void()>& showDebugWindow);
