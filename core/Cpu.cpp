// Reset and the run slice; the steps themselves run in Interpreter.cpp.
#include "Cpu.h"

#include <algorithm>

#include "Bus.h"
#include "Vectors.h"

namespace {

// The budget is 64 bits wide and only saturates at its ends, which at the largest speed takes more
// than a year of ticks; short of that a debt or a remainder carries over exactly.
void AddToBudget(int32_t units)
{
    constexpr int64_t most = std::numeric_limits<int64_t>::max();
    constexpr int64_t least = std::numeric_limits<int64_t>::min();
    if (units > 0 && RunBudget > most - units)
        RunBudget = most;
    else if (units < 0 && RunBudget < least - units)
        RunBudget = least;
    else
        RunBudget += units;
}

} // namespace

void CpuReset()
{
    ControlRegister.SetWord(ControlAfterReset);
    RttLatch = WaitLatch = StepLatch = HaltRequest = false;
    ResetLatch = true;
    CPC &= 0xFFFE;
    PC.SetWord(ReadWordAt(ResetVector) & 0xFFFE);
    PSW = ReadWordAt(ResetVector + 2);
}

void PowerOn()
{
    KeyIndex1 = 0;
    KeyIndex2 = 0;
    RunBudget = 0;
    CpuReset();
}

bool GrantSliceBudget()
{
    if (SkipTicks > 0) {
        --SkipTicks;
        return false;
    }
    const int64_t before = RunBudget;
    AddToBudget(CpuSpeed);
    if (EmulationPaused) {
        // A paused tick adds at most one tick's worth: the budget of a long pause would otherwise
        // all be spent in the first tick after it and freeze the window for seconds. A debt is
        // still paid off and a remainder left by a stop is kept.
        RunBudget = std::min(RunBudget, std::max<int64_t>(before, CpuSpeed));
        return false;
    }
    if (RunBudget <= 0)
        return false;
    RunBudget = std::min(RunBudget, SliceBound());
    return RunBudget > 0;
}

void RunSlice(const std::function<void()>& showDebugWindow)
{
    if (!GrantSliceBudget())
        return;
    // One run for the slice; with an observer, one step per run with its calls around each.
    const int64_t most = std::numeric_limits<int64_t>::max();
    bool stop = false;
    do {
        if (RunObserver)
            RunObserver->BeforeStep();
        const RunResult run = RunCore(RunBudget, RunObserver ? 1 : TraceCount > 0 ? TraceCount
                                                                                  : most,
                                      BreakAddress);
        if (RunObserver)
            RunObserver->AfterStep();
        RunBudget -= run.units;
        if (TraceCount > 0) {
            TraceCount = int32_t(TraceCount - run.steps);
            stop = TraceCount == 0;
        }
        stop = stop || (BreakAddress >= 0 && BreakAddress == PC.Word());
    } while (RunObserver && !stop && RunBudget > 0);
    if (stop)
        showDebugWindow();
}
