// Reset, the trap entry on the machine and the run slice; the steps themselves run in
// Interpreter.cpp.
#include "Cpu.h"

#include <algorithm>

#include "ExecSystem.h"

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

void TrapEntry(uint16_t vector)
{
    uint16_t registers[7];
    Core c;
    c.Load(registers);
    TrapEntry(c, vector);
    c.Store();
}

void RunSlice(const std::function<void()>& showDebugWindow)
{
    if (SkipTicks > 0) {
        --SkipTicks;
        return;
    }
    const int64_t before = RunBudget;
    AddToBudget(CpuSpeed);
    if (EmulationPaused) {
        // A paused tick adds at most one tick's worth: the budget of a long pause would otherwise
        // all be spent in the first tick after it and freeze the window for seconds. A debt is
        // still paid off and a remainder left by a stop is kept.
        RunBudget = std::min(RunBudget, std::max<int64_t>(before, CpuSpeed));
        return;
    }
    if (RunBudget <= 0)
        return;
    if (RunObserver) {
        // The same steps, each through CpuStep with the observer's calls around it.
        int64_t budget = RunBudget;
        bool stop = false;
        for (;;) {
            RunObserver->BeforeStep();
            budget -= CpuStep();
            RunObserver->AfterStep();
            if ((TraceCount > 0 && --TraceCount == 0) || (BreakAddress >= 0 && BreakAddress == PC.Word())) {
                stop = true;
                break;
            }
            if (budget <= 0)
                break;
        }
        RunBudget = budget;
        if (stop)
            showDebugWindow();
        return;
    }
    const int64_t steps = TraceCount > 0 ? TraceCount : std::numeric_limits<int64_t>::max();
    const RunResult run = RunCore(RunBudget, steps, BreakAddress);
    RunBudget -= run.units;
    bool stop = BreakAddress >= 0 && BreakAddress == PC.Word();
    if (TraceCount > 0) {
        TraceCount = int32_t(TraceCount - run.steps);
        stop = stop || TraceCount == 0;
    }
    if (stop)
        showDebugWindow();
}
