// The derived dispatch against its definition, the decode tables and the mode table, for every one
// of the 65,536 words; and the run gives what single steps give.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <vector>

#include "CycleMachine.h"
#include "OpcodeHandlers.h"
#include "core/Dispatch.h"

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
// itself; a word whose classes have a form of their own runs that form.
TEST(Dispatch, EveryWordRunsItsInstructionWithItsFieldsClasses)
{
    const auto dispatched = [](unsigned formClass, unsigned field) {
        return formClass == OperandClassOf(field) || formClass == ClassAny;
    };
    const auto own = [](Op op, uint16_t word) {
        const uint8_t source = FieldsOf(op) == 2 ? uint8_t(OperandClassOf(word >> 6)) : uint8_t(ClassRegister);
        const Form exact{op, source, uint8_t(FieldsOf(op) >= 1 ? OperandClassOf(word) : ClassRegister)};
        return std::find(Forms.begin(), Forms.end(), exact) != Forms.end();
    };
    int wrong = 0;
    for (uint32_t word = 0; word <= 0xFFFF; ++word) {
        const Form form = FormAt(DispatchTable[word]);
        const Op op = opcodes::InstructionOf(uint16_t(word));
        bool same = form.op == op;
        if (FieldsOf(op) == 2)
            same = same && dispatched(form.source, (word >> 6) & 0x3F);
        if (FieldsOf(op) >= 1)
            same = same && dispatched(form.destination, word & 0x3F);
        if (own(op, uint16_t(word)))
            same = same && form == Form{op, form.source, form.destination} &&
                   form.destination == (FieldsOf(op) >= 1 ? OperandClassOf(word) : ClassRegister) &&
                   (FieldsOf(op) < 2 || form.source == OperandClassOf(word >> 6));
        if (!same && ++wrong <= 10)
            ADD_FAILURE() << "word " << cycle::Hex(word);
    }
    EXPECT_EQ(wrong, 0);
}

// The numbering of the forms: each number names one form, and every form is reached by some word.
TEST(Dispatch, FormsAreNumberedOneToOne)
{
    std::vector<bool> reached(FormCount);
    for (uint32_t word = 0; word <= 0xFFFF; ++word) {
        ASSERT_LT(DispatchTable[word], FormCount);
        reached[DispatchTable[word]] = true;
    }
    for (unsigned n = 0; n < FormCount; ++n) {
        EXPECT_EQ(FormNumber(FormAt(n)), n);
        EXPECT_TRUE(reached[n]) << "form " << n;
    }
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
