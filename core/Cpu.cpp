// Reset, the rare start of a processor step, the trap entry and the run slice; the common step
// itself is in Cpu.h.
#include "Cpu.h"

#include <limits>

#include "Decoder.h"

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

int32_t StartUnusualStep(int32_t cost)
{
    // Charged even while the clock is stopped.
    if (ResetLatch) {
        cost *= 8;
        ResetLatch = false;
    }
    if (KeyIndex1 != 0 || KeyIndex2 != 0)
        ControlRegister.SetWord(ControlRegister.Word() | ControlRunning);
    // Stopped: a pending HALT request stays pending until the clock runs.
    if (!(ControlRegister.Word() & ControlRunning))
        return -cost;
    if (HaltRequest)
        WaitLatch = false;
    // The monitor cannot be interrupted, and the instruction after `step` always runs.
    if (StepLatch || (PSW & HaltModeBit))
        HaltRequest = false;
    StepLatch = false;
    return WaitLatch ? -cost : cost;
}

void TrapEntry(uint16_t vector)
{
    SizeMask = 0xFFFE;
    // Pushes into ROM or above RamTop are lost; the trap still goes on through the vector.
    ResolveOperand(FieldPush);
    EffectiveAddress &= 0xFFFE;
    WriteLocation().SetWord(PSW);
    ResolveOperand(FieldPush);
    WriteLocation().SetWord(PC.Word());
    const uint16_t address = vector & 0xFFFE;
    PC.SetWord(ReadWordAt(address) & 0xFFFE);
    PSW = ReadWordAt(uint16_t(address + 2));
}

void RunSlice(const std::function<void()>& showDebugWindow)
{
    if (SkipTicks > 0) {
        --SkipTicks;
        return;
    }
    // The budget grows before the pause test, so it accumulates while the debug window is open
    // and is spent in the first tick after it hides.
    AddToBudget(CpuSpeed);
    if (RunBudget <= 0 || EmulationPaused)
        return;
    // No step reads or changes the run-control variables; only showDebugWindow does. So the loop
    // keeps them in locals, which the compiler need not reload after every step's indirect calls,
    // and stores them back before it calls out or ends.
    int64_t budget = RunBudget;
    int32_t traceCount = TraceCount;
    const int32_t breakAddress = BreakAddress;
    do {
        budget -= CpuStep();
        if ((traceCount > 0 && --traceCount == 0) || (breakAddress >= 0 && breakAddress == PC.Word())) {
            RunBudget = budget;
            TraceCount = traceCount;
            showDebugWindow();
            return;
        }
    } while (budget > 0);
    RunBudget = budget;
    TraceCount = traceCount;
}
