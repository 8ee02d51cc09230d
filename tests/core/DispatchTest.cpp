// The derived dispatch against its definition, the decode tables and the mode table, for every one
// of the 65,536 words; and the run gives what single steps give.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <vector>

#include "CycleMachine.h"
#include "OpcodeHandlers.h"
#include "core/Variants.h"

namespace {

// Random registers, half of them pointing into the RAM so that memory operands land there too,
// random PSW (T and the HALT-mode bit included) and random memory.
void RandomState(std::mt19937& random)
{
    cycle::FreshMachine();
    SetRamSize(MinRamSize);
    for (uint32_t i = 0; i < MemorySize; ++i)
        Memory[i] = uint8_t(random());
    for (unsigned n = 0; n < 8; ++n) {
        const uint16_t value = uint16_t(random());
        RegisterCell(n).SetWord(random() & 1 ? value : uint16_t(0x2000 + (value & 0x07FF)));
    }
    PSW = uint16_t(random());
    CPC = uint16_t(random());
    CPS = uint16_t(random());
    KeyIndex1 = int32_t(random() % 82);
    ControlRegister.SetWord(uint16_t(random()));
}

// Every word runs the code of the instruction that the decode tables give it, and each of its
// fields is resolved by the code of the field's class in the mode table, or through the mode table
// itself; a word whose classes have a variant of their own runs that variant.
TEST(Dispatch, EveryWordRunsItsInstructionWithItsFieldsClasses)
{
    const auto dispatched = [](unsigned variantClass, unsigned field) {
        return variantClass == OperandClassOf(field) || variantClass == ClassAny;
    };
    const auto own = [](Op op, uint16_t word) {
        const uint8_t source = FieldsOf(op) == 2 ? uint8_t(OperandClassOf(word >> 6)) : uint8_t(ClassRegister);
        const Variant exact{op, source, uint8_t(FieldsOf(op) >= 1 ? OperandClassOf(word) : ClassRegister)};
        return std::find(Variants.begin(), Variants.end(), exact) != Variants.end();
    };
    int wrong = 0;
    for (uint32_t word = 0; word <= 0xFFFF; ++word) {
        const Variant variant = VariantAt(DispatchTable[word]);
        const Op op = opcodes::InstructionOf(uint16_t(word));
        bool same = variant.op == op;
        if (FieldsOf(op) == 2)
            same = same && dispatched(variant.source, (word >> 6) & 0x3F);
        if (FieldsOf(op) >= 1)
            same = same && dispatched(variant.destination, word & 0x3F);
        if (own(op, uint16_t(word)))
            same = same && variant == Variant{op, variant.source, variant.destination} &&
                   variant.destination == (FieldsOf(op) >= 1 ? OperandClassOf(word) : ClassRegister) &&
                   (FieldsOf(op) < 2 || variant.source == OperandClassOf(word >> 6));
        if (!same && ++wrong <= 10)
            ADD_FAILURE() << "word " << cycle::Hex(word);
    }
    EXPECT_EQ(wrong, 0);
}

// The numbering of the variants: each number names one variant, and every variant is reached by
// some word.
TEST(Dispatch, VariantsAreNumberedOneToOne)
{
    std::vector<bool> reached(VariantCount);
    for (uint32_t word = 0; word <= 0xFFFF; ++word) {
        ASSERT_LT(DispatchTable[word], VariantCount);
        reached[DispatchTable[word]] = true;
    }
    for (unsigned n = 0; n < VariantCount; ++n) {
        // The first variant equal to this one is this one.
        EXPECT_EQ(std::find(Variants.begin(), Variants.end(), VariantAt(n)) - Variants.begin(), ptrdiff_t(n));
        EXPECT_TRUE(reached[n]) << "variant " << n;
    }
}

// What each instruction's definition states it may not do (Effects, core/Exec.h), it does not do:
// the run relies on the statements to go on to the next instruction without looking. Every variant
// runs a spread of its words from random machines; a step that does not trap leaves PC even unless
// the variant may leave it odd, writes nothing but registers unless it may write memory, leaves no
// latch and no T bit unless it may change them, and the word's size mask unless it works on bytes.
TEST(Dispatch, EveryVariantDoesNoMoreThanItsInstructionStates)
{
    std::vector<std::vector<uint16_t>> words(VariantCount);
    for (uint32_t word = 0; word <= 0xFFFF; ++word)
        words[DispatchTable[word]].push_back(uint16_t(word));
    // Every trap enters at this address, which no random machine's registers make likely otherwise.
    constexpr uint16_t TrapTarget = 0xBEE0;
    constexpr uint16_t Vectors[] = {RegisterJumpVector, ReservedInstructionVector, BptVector, IotVector, EmtVector, TrapVector};
    const auto latches = [] {
        return std::array<bool, 5>{WaitLatch, HaltRequest, StepLatch, ResetLatch, RttLatch};
    };
    const auto written = [] {
        std::vector<uint8_t> bytes(Memory + RomEnd, Memory + RamTop + 1);
        bytes.insert(bytes.end(), DisplayRam, DisplayRam + DisplayRamSize);
        for (const uint8_t* io : {KeyboardPortBytes, WriteOnlyRegisterBytes, ControlRegisterBytes})
            bytes.insert(bytes.end(), io, io + 2);
        return bytes;
    };
    std::mt19937 random(0x5EED0027u + 2);
    RandomState(random); // the memory, which each step leaves as random as it found it
    int wrong = 0;
    for (unsigned n = 0; n < VariantCount; ++n) {
        const Variant v = VariantAt(n);
        const size_t stride = std::max<size_t>(1, words[n].size() / 48);
        for (size_t i = 0; i < words[n].size(); i += stride)
            for (int round = 0; round < 3; ++round) {
                const uint16_t word = words[n][i];
                for (unsigned r = 0; r < 8; ++r) {
                    const uint16_t value = uint16_t(random());
                    RegisterCell(r).SetWord(random() & 1 ? value : uint16_t(0x2000 + (value & 0x07FF)));
                }
                PSW = uint16_t(random() & ~FlagT);
                CPS = uint16_t(random());
                WaitLatch = HaltRequest = StepLatch = ResetLatch = RttLatch = false;
                SizeMask = WordSizeMask;
                ControlRegister.SetWord(ControlRunning);
                for (uint16_t vector : Vectors)
                    PutWord(vector, TrapTarget);
                const uint16_t pc = uint16_t(0x2000 + (random() & 0x07FE));
                PC.SetWord(pc);
                PutWord(pc, word);
                const std::vector<uint8_t> before = written();
                const auto latchesBefore = latches();
                CpuStep();
                if (PC.Word() == TrapTarget)
                    continue;
                const bool odd = (PC.Word() & 1) && !variants::MayLeavePcOdd(v);
                const bool wrote = written() != before && !variants::MayWriteMemory(v);
                const bool latched = (latches() != latchesBefore || (PSW & FlagT)) && !variants::ChangesLatchesOrT(v.op);
                const bool byteMask = SizeMask != WordSizeMask && !variants::SetsByteMask(v.op);
                if ((odd || wrote || latched || byteMask) && ++wrong <= 10)
                    ADD_FAILURE() << "word " << cycle::Hex(word) << " from PC " << cycle::Hex(pc) << ":"
                                  << (odd ? " PC odd" : "") << (wrote ? " memory written" : "")
                                  << (latched ? " latch or T" : "") << (byteMask ? " byte mask" : "");
            }
    }
    EXPECT_EQ(wrong, 0);
}

// From random machines with every kind of word in memory, n steps of the run loop end exactly where
// n calls of CpuStep end.
TEST(Dispatch, RunLoopMatchesSingleSteps)
{
    std::mt19937 random(0x5EED0027u + 1);
    for (int round = 0; round < 200; ++round) {
        RandomState(random);
        SetRamSize(MaxRamSize); // RamTop 0xDFFF
        ControlRegister.SetWord(uint16_t(0x0400 | (random() & 0x0800)));
        PSW &= uint16_t(~(round % 4 == 0 ? 0 : FlagT)); // tracing in a quarter of the rounds
        std::vector<uint8_t> start, stepped, run;
        SaveMachine(start);
        const int steps = 1 + int(random() % 5000);

        for (int i = 0; i < steps; ++i)
            CpuStep();
        SaveMachine(stepped);

        ASSERT_TRUE(RestoreMachine(start));
        CpuRunSteps(steps);
        SaveMachine(run);
        ASSERT_TRUE(run == stepped) << "round " << round;
    }
}

} // namespace
