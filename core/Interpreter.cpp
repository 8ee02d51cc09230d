// The processor's run: one function that executes steps with the processor's state in locals (Core.h)
// and jumps from each instruction's code straight to the next one's through the derived dispatch.
#include "Cpu.h"

#include <algorithm>
#include <array>

#include "Variants.h"

namespace {

// What makes every step take the long way: a latch, or the T bit (the trace trap).
bool NeedsFullStep(const Core& c)
{
    return (ResetLatch | HaltRequest | StepLatch | WaitLatch | RttLatch) || (c.bits & FlagT) != 0;
}

// One label per variant, numbered from 1000 so that the numbers need no leading zero: the label of
// variant K is Variant<K + 1000>.
// clang-format off
#define PV27_DIGITS(p, X) X(p##0) X(p##1) X(p##2) X(p##3) X(p##4) X(p##5) X(p##6) X(p##7) X(p##8) X(p##9)
#define PV27_TENS(p, X)                                                                                   \
    PV27_DIGITS(p##0, X) PV27_DIGITS(p##1, X) PV27_DIGITS(p##2, X) PV27_DIGITS(p##3, X)                   \
    PV27_DIGITS(p##4, X) PV27_DIGITS(p##5, X) PV27_DIGITS(p##6, X) PV27_DIGITS(p##7, X)                   \
    PV27_DIGITS(p##8, X) PV27_DIGITS(p##9, X)
#define PV27_HUNDREDS(p, X)                                                                               \
    PV27_TENS(p##0, X) PV27_TENS(p##1, X) PV27_TENS(p##2, X) PV27_TENS(p##3, X) PV27_TENS(p##4, X)        \
    PV27_TENS(p##5, X) PV27_TENS(p##6, X) PV27_TENS(p##7, X) PV27_TENS(p##8, X) PV27_TENS(p##9, X)
// clang-format on
// As few labels as hold the variants: every label's address is taken, so each one past the last
// variant is one more place the run's jumps might lead to, which the compiler must allow for.
#define PV27_VARIANT_SLOTS(X) PV27_TENS(10, X) PV27_TENS(11, X) PV27_TENS(12, X)
constexpr unsigned VariantSlots = 300;
static_assert(VariantCount <= VariantSlots, "more variants than labels: add a PV27_TENS or PV27_HUNDREDS to PV27_VARIANT_SLOTS");

// The variant whose code a label holds: the labels past the last variant hold none and are never
// reached, but their code must still name a variant.
constexpr unsigned VariantOfSlot(unsigned slot) { return slot < VariantCount ? slot : 0; }

} // namespace

// Flattened: every handler and helper is inlined into the run, so that no call takes the address of
// the run's state; only the rare decodes and resolutions marked noinline stay calls.
[[gnu::flatten]] RunResult RunCore(int64_t budget, int64_t maxSteps, int32_t breakAddress)
{
#define PV27_LABEL_ADDRESS(n) &&Variant##n,
    static void* const labels[] = {PV27_VARIANT_SLOTS(PV27_LABEL_ADDRESS)};
#undef PV27_LABEL_ADDRESS
    // The code of every word, looked up once when the program first runs: one load less on every
    // fetch than labels[DispatchTable[word]].
    static const std::array<void*, 0x10000> code = [] {
        std::array<void*, 0x10000> table;
        for (uint32_t word = 0; word < 0x10000; ++word)
            table[word] = labels[DispatchTable[word]];
        return table;
    }();

    uint16_t registers[7];
    Core c;
    c.Load(registers);
    int64_t left = budget;
    int64_t stepsLeft = maxSteps;
    int32_t cost = 8;
    // The steps are run in stretches, over which neither the cost of a step nor anything that
    // Step looks at can change unless the step ends through Finish: a latch or the T bit makes
    // every stretch one step long, as do an odd PC (made even after the step) and a breakpoint (PC is
    // compared after every step), and a write to the I/O registers ends the stretch. So the common
    // step only counts down.
    int64_t granted = 0;
    int64_t countdown = 0;
    uint16_t vector = 0;
    bool full = NeedsFullStep(c);

// The instruction fetch, addressing mode 2 on PC, and the jump to the word's code. The size mask is
// the word's after every fetch; only a variant that leaves a byte's needs it set again (setMask).
#define PV27_FETCH_AND_GO(setMask)      \
    do {                                \
        if (setMask)                    \
            SizeMask = WordSizeMask;    \
        EffectiveAddress = c.pc;        \
        const Cell cell = c.Read(c.pc); \
        c.pc = uint16_t(c.pc + 2);      \
        c.opcode = cell.Word();         \
        goto* code[c.opcode];           \
    } while (0)

// The end of a step, part of the code of every variant f: with no vector, an even PC and no I/O
// write there is nothing to finish, and within the stretch nothing to look at. A stretch starts
// with an even PC, so only a variant that can leave PC odd needs to look at it.
#define PV27_END_OF_STEP(f)                              \
    do {                                                 \
        --countdown;                                     \
        if (__builtin_expect(vector != 0, 0))            \
            goto Finish;                                 \
        if constexpr (variants::MayLeavePcOdd(f))        \
            if (__builtin_expect(c.pc & 1, 0))           \
                goto Finish;                             \
        if constexpr (variants::MayWriteMemory(f))       \
            if (__builtin_expect(c.ioWritten, 0))        \
                goto Finish;                             \
        if (__builtin_expect(countdown == 0, 0))         \
            goto Finish;                                 \
        PV27_FETCH_AND_GO(variants::SetsByteMask(f.op)); \
    } while (0)

Step : {
    const uint16_t control = ControlRegister.Word();
    cost = (control & ControlFastClock) ? 1 : 8;
    // Running with every latch clear is by far the commonest state: then nothing below changes
    // anything (a held key only sets the running bit again).
    if (full || !(control & ControlRunning) || (c.pc & 1)) {
        granted = 1;
        countdown = 1;
        // Charged even while the clock is stopped.
        if (ResetLatch) {
            cost *= 8;
            ResetLatch = false;
        }
        if (KeyIndex1 != 0 || KeyIndex2 != 0)
            ControlRegister.SetWord(ControlRegister.Word() | ControlRunning);
        // Stopped: a pending HALT request stays pending until the clock runs.
        if (!(ControlRegister.Word() & ControlRunning)) {
            countdown = 0;
            goto Account;
        }
        if (HaltRequest)
            WaitLatch = false;
        // The monitor cannot be interrupted, and the instruction after `step` always runs.
        if (StepLatch || (c.bits & HaltModeBit))
            HaltRequest = false;
        StepLatch = false;
        if (WaitLatch) {
            countdown = 0;
            goto Account;
        }
        if (HaltRequest) {
            // HALT in place of the next instruction, which stays unfetched: PC is not advanced.
            HaltRequest = false;
            c.opcode = 0x0000;
            goto* code[0];
        }
    } else if (breakAddress >= 0) {
        granted = countdown = 1;
    } else {
        // As many steps as the budget pays for at this cost, at least one.
        const int64_t affordable = left / cost + (left % cost > 0);
        granted = countdown = std::max<int64_t>(1, std::min(stepsLeft, affordable));
    }
    PV27_FETCH_AND_GO(true);
}

#define PV27_VARIANT(n)                                                                     \
    Variant##n : if constexpr (n - 1000 < VariantCount)                                     \
    {                                                                                       \
        vector = RunVariant<VariantOfSlot(n - 1000)>(c);                                    \
        if constexpr (variants::ChangesLatchesOrT(VariantAt(VariantOfSlot(n - 1000)).op)) { \
            --countdown;                                                                    \
            goto Finish;                                                                    \
        }                                                                                   \
        PV27_END_OF_STEP(VariantAt(VariantOfSlot(n - 1000)));                               \
    }                                                                                       \
    else                                                                                    \
    {                                                                                       \
        __builtin_unreachable();                                                            \
    }
    PV27_VARIANT_SLOTS(PV27_VARIANT)
#undef PV27_VARIANT

// The end of a step that executed an instruction, the long way: PC made even, the trace trap, the
// trap entry.
Finish:
    if (c.pc & 1)
        c.pc &= 0xFFFE;
    // The T bit tested is the one the instruction left; RTT's latch defers the trap by one step.
    if ((c.bits & FlagT) && vector == 0 && !RttLatch)
        vector = BptVector; // the trace trap shares the vector of BPT
    if (vector != 0)
        TrapEntry(c, vector);
    RttLatch = false;
    vector = 0;
    c.ioWritten = false;
    full = NeedsFullStep(c);
// The stretch's steps so far paid for; the run ends at its limits.
Account : {
    const int64_t done = granted - countdown;
    left -= done * cost;
    stepsLeft -= done;
}
    if (stepsLeft <= 0 || left <= 0 || c.pc == breakAddress)
        goto Out;
    goto Step;

Out:
    c.Store();
    return {budget - left, maxSteps - stepsLeft};
#undef PV27_FETCH_AND_GO
#undef PV27_END_OF_STEP
}
