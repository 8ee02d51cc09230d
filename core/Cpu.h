// The processor's entry points: reset, the run of steps, one step, and the run slice of the 10 ms
// run timer.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>

#include "Def.h"

void CpuReset();

// The device switched on, or reset by the Reset command: no key held, no time carried over from
// before, then CpuReset. The window, pv27-run and the web page all start the machine with it; each
// then blanks its own LCD, which clears the display memory it shows (the cursor control byte is left
// to the firmware), and the Reset command clears all of the display memory as well.
void PowerOn();

struct RunResult {
    int64_t units; // time units of the steps run (1, 8 or 64 each)
    int64_t steps;
};

// Runs steps until their time units reach budget, maxSteps (at least 1) have run or a step leaves PC
// at breakAddress (-1 for none); at least one step runs. The one processor core (Interpreter.cpp):
// the run slice, single steps, pv27-run and the tests all step through it, and every step runs
// exactly as the step of the machine's definition, whatever the limits.
RunResult RunCore(int64_t budget, int64_t maxSteps, int32_t breakAddress);

// Executes one step and returns its cost in time units (1, 8 or 64).
inline int32_t CpuStep() { return int32_t(RunCore(std::numeric_limits<int64_t>::max(), 1, -1).units); }

// Executes count steps (none for count <= 0), exactly as count calls of CpuStep would.
inline void CpuRunSteps(int64_t count)
{
    if (count > 0)
        RunCore(std::numeric_limits<int64_t>::max(), count, -1);
}

// What watches the steps of the run slice while RunObserver points to it: BeforeStep and AfterStep
// are called around every step, one step at a time. Set only between run slices.
class StepObserver {
public:
    virtual void BeforeStep() = 0;
    virtual void AfterStep() = 0;

protected:
    ~StepObserver() = default;
};

// One step as the debugger's step keys run it: with RunObserver set (the instruction trace), the
// observer sees it as it sees every step of the run slice.
inline int32_t CpuStepObserved()
{
    if (RunObserver)
        RunObserver->BeforeStep();
    const int32_t units = CpuStep();
    if (RunObserver)
        RunObserver->AfterStep();
    return units;
}

// The run slice's accounting before it runs, shared by this RunSlice and the debugger's: a skipped
// tick, the tick's CpuSpeed units added to RunBudget, a paused tick's limit, and the slice's own
// bound. Returns whether the slice runs; it then spends at most RunBudget, and RunBudget is at
// most SliceBound().
bool GrantSliceBudget();

// The most one run slice may spend: its own tick's units and a remainder of at most one tick's
// worth left by a stop (what a paused tick keeps). A budget above it, which no run leaves but an
// edit in the debugger or a program using the machine can set, is cut down to it, so that one
// slice never runs longer than two ticks' worth and one step, whatever RunBudget held.
inline int64_t SliceBound() { return 2 * int64_t(std::max<int32_t>(CpuSpeed, 0)); }

// One tick of the run timer; with RunObserver set, one step at a time with the observer's calls
// around each, and otherwise the same. showDebugWindow is called when a trace count
// runs out or PC reaches BreakAddress; it is expected to pause emulation (EmulationPaused,
// TraceCount, BreakAddress).
void RunSlice(const std::function<void()>& showDebugWindow);
