// Reset, the rare start of a processor step, the trap entry and the run slice; the common step
// itself is in Cpu.h.
#include "Cpu.h"

#include <algorithm>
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

// Whether the next step needs CpuStep's checks: a latch, a trace trap or RTT's deferral.
bool NeedsFullStep()
{
    return (ResetLatch | HaltRequest | StepLatch | WaitLatch | RttLatch) || (PSW & FlagT) != 0;
}

// The run loop. Calls next(cost, pc) after every step with the step's cost and the PC it left;
// stops when next returns false. No step needs CpuStep's checks while every latch is clear, the T
// bit is clear and the clock runs; and only an instruction of the kind Other (Dispatch.h) can set a
// latch or the T bit or leave PC odd. So after a plain instruction the loop goes on with the PC it
// holds, after a flow instruction with the PC it left, and it looks at the latches again only after
// the others. A write to the control register may stop the clock or change its speed, so the
// register is read at every step.
template <class Next>
[[gnu::always_inline]] inline void RunSteps(Next next)
{
    // Every step leaves PC even, but the debugger or a loaded state may have left it odd: the first
    // step then goes through CpuStep, which makes it even after its instruction.
    uint16_t pc = PC.Word();
    bool full = NeedsFullStep() || (pc & 1) != 0;
    for (;;) {
        int32_t cost;
        const uint16_t control = ControlRegister.Word();
        if (full || !(control & ControlRunning)) {
            cost = CpuStep();
            pc = PC.Word();
            full = NeedsFullStep();
        } else {
            cost = (control & ControlFastClock) ? 1 : 8;
            // FetchInstructionWord with PC in hand.
            SizeMask = 0xFFFE;
            EffectiveAddress = pc;
            const Cell cell = ReadLocationAt(pc);
            pc = uint16_t(pc + 2);
            PC.SetWord(pc);
            Opcode = cell.Word();
            const DecodedWord& decoded = DispatchTable[Opcode];
            const uint16_t vector = decoded.Run();
            if (decoded.Kind != StepKind::Plain) {
                pc = PC.Word();
                // The end of the step changes nothing unless there is a vector, an odd PC, the T
                // bit or a latch: then it runs as CpuStep runs it.
                if (decoded.Kind == StepKind::Other && (vector != 0 || (pc & 1) != 0 || NeedsFullStep())) {
                    FinishStep(vector);
                    pc = PC.Word();
                    full = NeedsFullStep();
                }
            }
        }
        if (!next(cost, pc))
            return;
    }
}

} // namespace

void CpuRunSteps(int64_t count)
{
    if (count <= 0)
        return;
    RunSteps([&count](int32_t, uint16_t) { return --count > 0; });
}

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

namespace {

// RunSteps for a slice with an observer: the same steps, each through CpuStep.
template <class Next>
void ObservedSteps(StepObserver& observer, Next next)
{
    for (;;) {
        observer.BeforeStep();
        const int32_t cost = CpuStep();
        observer.AfterStep();
        if (!next(cost, PC.Word()))
            return;
    }
}

} // namespace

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
    // No step reads or changes the run-control variables; only showDebugWindow does. So the loop
    // keeps them in locals and stores them back before it calls out or ends.
    int64_t budget = RunBudget;
    int32_t traceCount = TraceCount;
    const int32_t breakAddress = BreakAddress;
    bool stop = false;
    const auto next = [&](int32_t cost, uint16_t pc) {
        budget -= cost;
        if ((traceCount > 0 && --traceCount == 0) || (breakAddress >= 0 && breakAddress == pc)) {
            stop = true;
            return false;
        }
        return budget > 0;
    };
    if (RunObserver)
        ObservedSteps(*RunObserver, next);
    else
        RunSteps(next);
    RunBudget = budget;
    TraceCount = traceCount;
    if (stop)
        showDebugWindow();
}
