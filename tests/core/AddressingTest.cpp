// The addressing modes: the address each resolves to and the register side effects, for words and
// bytes, for R0-R5 against SP and PC.
#include <gtest/gtest.h>

#include "CycleMachine.h"
#include "core/Operands.h"

namespace {

// Resolves field on the machine through the mode table, with the size mask as an instruction of
// that width sets it, and returns the address (0 for a register field, which has none).
uint16_t ResolveField(unsigned field, uint16_t mask)
{
    // Seven entries cover R0 to SP. PC travels apart, in c.pc, and so has to be carried over by
    // hand after the resolution.
    uint16_t registers[7];
    Core c;
    c.Load(registers);
    // EffectiveAddress is shared state that outlives a call. Without this reset a register field,
    // which skips the branch below, would return the address of the case before it.
    EffectiveAddress = 0;
    if (!IsRegisterClass(OperandClassOf(field))) {
        const Resolved resolved = ResolveOutOfLine(field, mask, c.r, c.pc);
        // The resolver hands the advanced PC back instead of changing c.pc. It must be taken over
        // before Store, or X(R2) with its index word at 0x2002 would leave R7 at 0x2002 and not at
        // 0x2004.
        c.pc = resolved.pc;
        EffectiveAddress = resolved.address;
    }
    // ModeTable reads the side effects through RegisterCell, so the working registers have to be
    // written back before this returns.
    c.Store();
    return EffectiveAddress;
}

using cycle::Hex;
using cycle::PutWord;

// The mode fills bits 3 to 5 and the register bits 0 to 2, as in the operand field of an
// instruction word: F(6, 7) is 6 * 8 + 7 = 0x37, X(PC).
constexpr unsigned F(unsigned mode, unsigned reg) { return mode * 8 + reg; }
// As a mask this drops bit 0, turning 0x2001 into 0x2000. The cases expect that for R0-R5, but
// (SP), (PC), (SP)+ and -(SP) keep an odd address even with the word mask.
constexpr uint16_t W = 0xFFFE; // word
constexpr uint16_t B = 0xFFFF; // byte

// One field resolved from a given machine state. Initialisers may be shorter than eight registers,
// and the rest become 0: {0, 0x2001} sets R1 alone.
struct ModeCase {
    const char* name;
    uint16_t sizeMask;
    unsigned field;
    std::array<uint16_t, 8> regs;
    cycle::Words memory;
    uint16_t expectedAddress;
    // All eight are compared, so a register that must stay put has to be repeated here with its
    // starting value.
    std::array<uint16_t, 8> expectedRegs;
};

// No instruction word is fetched, so PC starts at the index or immediate word itself. For @X(PC),
// the index 0x0010 is read at 0x2002, PC moves to 0x2004, the sum 0x2014 holds 0x4001, and the
// word mask makes that 0x4000. Through an odd SP of 0x2001 the pointer takes its low byte 0x34
// from 0x2001 and its high byte 0x55 from 0x2002, giving 0x5534.
TEST(Addressing, ModeTable)
{
    // clang-format off
    const ModeCase cases[] = {
        {"Rn", W, F(0, 3), {0, 0, 0, 9, 0, 0, 0, 0}, {}, 0x0000, {0, 0, 0, 9, 0, 0, 0, 0}},
        {"(R1) word", W, F(1, 1), {0, 0x2001}, {}, 0x2000, {0, 0x2001}},
        {"(R1) byte", B, F(1, 1), {0, 0x2001}, {}, 0x2001, {0, 0x2001}},
        {"(SP) word, odd", W, F(1, 6), {0, 0, 0, 0, 0, 0, 0x2001, 0}, {}, 0x2001, {0, 0, 0, 0, 0, 0, 0x2001, 0}},
        {"(PC) word, odd", W, F(1, 7), {0, 0, 0, 0, 0, 0, 0, 0x2003}, {}, 0x2003, {0, 0, 0, 0, 0, 0, 0, 0x2003}},
        {"(R0)+ word", W, F(2, 0), {0x2001}, {}, 0x2000, {0x2003}},
        {"(R0)+ byte", B, F(2, 0), {0x2001}, {}, 0x2001, {0x2002}},
        {"(R3)+ byte at 0xFFFF", B, F(2, 3), {0, 0, 0, 0xFFFF}, {}, 0xFFFF, {0, 0, 0, 0x0000}},
        {"(SP)+ byte steps by 2", B, F(2, 6), {0, 0, 0, 0, 0, 0, 0x2400, 0}, {}, 0x2400,
         {0, 0, 0, 0, 0, 0, 0x2402, 0}},
        {"#n byte steps PC by 2", B, F(2, 7), {0, 0, 0, 0, 0, 0, 0, 0x2002}, {}, 0x2002,
         {0, 0, 0, 0, 0, 0, 0, 0x2004}},
        {"(SP)+ word, odd", W, F(2, 6), {0, 0, 0, 0, 0, 0, 0x2001, 0}, {}, 0x2001, {0, 0, 0, 0, 0, 0, 0x2003, 0}},
        {"@(R1)+ byte keeps the pointer's bit 0", B, F(3, 1), {0, 0x2001}, {{0x2000, 0x3003}}, 0x3003, {0, 0x2003}},
        {"@(R1)+ word", W, F(3, 1), {0, 0x2001}, {{0x2000, 0x3003}}, 0x3002, {0, 0x2003}},
        {"@(R1)+ pointer from the control register", W, F(3, 1), {0, 0x0104}, {}, 0x0500, {0, 0x0106}},
        {"@(SP)+ pointer at the odd address", W, F(3, 6), {0, 0, 0, 0, 0, 0, 0x2001, 0},
         {{0x2000, 0x3403}, {0x2002, 0x0055}}, 0x5534, {0, 0, 0, 0, 0, 0, 0x2003, 0}},
        {"@#a", W, F(3, 7), {0, 0, 0, 0, 0, 0, 0, 0x2002}, {{0x2002, 0x0105}}, 0x0104,
         {0, 0, 0, 0, 0, 0, 0, 0x2004}},
        {"@#a byte", B, F(3, 7), {0, 0, 0, 0, 0, 0, 0, 0x2002}, {{0x2002, 0x0105}}, 0x0105,
         {0, 0, 0, 0, 0, 0, 0, 0x2004}},
        {"-(R0) byte", B, F(4, 0), {0x2000}, {}, 0x1FFF, {0x1FFF}},
        {"-(R0) word, odd", W, F(4, 0), {0x2001}, {}, 0x1FFE, {0x1FFF}},
        {"-(R2) word wraps", W, F(4, 2), {0, 0, 0x0000}, {}, 0xFFFE, {0, 0, 0xFFFE}},
        {"-(SP) byte steps by 2", B, F(4, 6), {0, 0, 0, 0, 0, 0, 0x2400, 0}, {}, 0x23FE,
         {0, 0, 0, 0, 0, 0, 0x23FE, 0}},
        {"-(SP) word, odd", W, F(4, 6), {0, 0, 0, 0, 0, 0, 0x2401, 0}, {}, 0x23FF, {0, 0, 0, 0, 0, 0, 0x23FF, 0}},
        {"@-(R1) byte", B, F(5, 1), {0, 0x2003}, {{0x2000, 0x3003}}, 0x3003, {0, 0x2001}},
        {"@-(R1) word", W, F(5, 1), {0, 0x2003}, {{0x2000, 0x3003}}, 0x3002, {0, 0x2001}},
        {"@-(SP) pointer at the odd address", B, F(5, 6), {0, 0, 0, 0, 0, 0, 0x2003, 0},
         {{0x2000, 0x3403}, {0x2002, 0x0055}}, 0x5534, {0, 0, 0, 0, 0, 0, 0x2001, 0}},
        {"X(PC) is relative to the word after the index", W, F(6, 7), {0, 0, 0, 0, 0, 0, 0, 0x1002},
         {{0x1002, 0x0010}}, 0x1014, {0, 0, 0, 0, 0, 0, 0, 0x1004}},
        {"X(R2) word", W, F(6, 2), {0, 0, 0x2001, 0, 0, 0, 0, 0x2002}, {{0x2002, 0x0100}}, 0x2100,
         {0, 0, 0x2001, 0, 0, 0, 0, 0x2004}},
        {"X(R2) byte", B, F(6, 2), {0, 0, 0x2001, 0, 0, 0, 0, 0x2002}, {{0x2002, 0x0100}}, 0x2101,
         {0, 0, 0x2001, 0, 0, 0, 0, 0x2004}},
        {"X(SP) word is aligned like any register", W, F(6, 6), {0, 0, 0, 0, 0, 0, 0x2001, 0x2002},
         {{0x2002, 0x0000}}, 0x2000, {0, 0, 0, 0, 0, 0, 0x2001, 0x2004}},
        {"X(R2) wraps", W, F(6, 2), {0, 0, 0x0004, 0, 0, 0, 0, 0x2002}, {{0x2002, 0xFFFE}}, 0x0002,
         {0, 0, 0x0004, 0, 0, 0, 0, 0x2004}},
        {"@X(R2) word", W, F(7, 2), {0, 0, 0x2001, 0, 0, 0, 0, 0x2002}, {{0x2002, 0x0100}, {0x2100, 0x3005}},
         0x3004, {0, 0, 0x2001, 0, 0, 0, 0, 0x2004}},
        {"@X(R2) byte", B, F(7, 2), {0, 0, 0x2001, 0, 0, 0, 0, 0x2002}, {{0x2002, 0x0100}, {0x2100, 0x3005}},
         0x3005, {0, 0, 0x2001, 0, 0, 0, 0, 0x2004}},
        {"@X(PC)", W, F(7, 7), {0, 0, 0, 0, 0, 0, 0, 0x2002}, {{0x2002, 0x0010}, {0x2014, 0x4001}}, 0x4000,
         {0, 0, 0, 0, 0, 0, 0, 0x2004}},
    };
    // clang-format on
    for (const ModeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Start over for each case, before its registers and memory are filled in, so that side
        // effects of the previous case cannot reach this one.
        cycle::FreshMachine();
        cycle::SetRegisters(c.regs);
        for (auto [address, word] : c.memory)
            PutWord(address, word);
        // This call also performs the register side effects, so it has to come before the register
        // loop below.
        EXPECT_EQ(Hex(ResolveField(c.field, c.sizeMask)), Hex(c.expectedAddress));
        for (unsigned n = 0; n < 8; ++n)
            EXPECT_EQ(Hex(RegisterCell(n).Word()), Hex(c.expectedRegs[n])) << "R" << n;
    }
}

// A word through an odd SP is made of the byte at SP and the one after it: MOV (SP),R0.
TEST(Addressing, WordThroughOddSp)
{
    // In memory the bytes from 0x2000 on are 12 34 56 78. The word at 0x2001 is therefore 0x34
    // below 0x56, or 0x5634, while an aligned read would give 0x3412.
    cycle::FreshMachine();
    PutWord(0x2000, 0x3412);
    PutWord(0x2002, 0x7856);
    PutWord(0x3000, 0x1380);
    SP.SetWord(0x2001);
    PC.SetWord(0x3000);
    CpuStep();
    EXPECT_EQ(Hex(R0.Word()), Hex(0x5634));
}

// MOV X(R2),Y(R3) at 0x2000: the source is resolved completely before the destination, so X comes
// from 0x2002, Y from 0x2004, and the next instruction from 0x2006.
TEST(Addressing, SourceBeforeDestination)
{
    // With the index words taken in the wrong order, the source would be 0x3020 and the
    // destination 0x4010. The right order gives 0x3000 + 0x10 = 0x3010 and 0x4000 + 0x20 = 0x4020.
    cycle::FreshMachine();
    PutWord(0x2002, 0x0010);
    PutWord(0x2004, 0x0020);
    R2.SetWord(0x3000);
    R3.SetWord(0x4000);
    PutWord(0x2000, 0x1CB3); // mov 20(r2),40(r3) with the index words 0x10, 0x20
    PutWord(0x3010, 0xAAAA);
    PC.SetWord(0x2000);
    CpuStep();
    // The destination is resolved last, so its address is the one left here after the step.
    EXPECT_EQ(EffectiveAddress, 0x4020);
    EXPECT_EQ(cycle::WordAt(0x4020), 0xAAAA);
    EXPECT_EQ(PC.Word(), 0x2006);
}

} // namespace
