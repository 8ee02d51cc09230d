// Extended arithmetic and the floating-point codes: MUL and DIV with their overflow rules and odd
// registers, ASH and ASHC over every count against a one-place-at-a-time reference, XOR, and the
// trap of the floating-point block with its mark in bit 8.
#include "AluMachine.h"

using namespace alu;

namespace {

// The extended instructions run as tables of cases, each giving code words, starting registers,
// PSW and memory, and the state expected afterwards; RunCases executes them. MUL, DIV, XOR and the
// operand-order cases carry expected values worked out by hand. ASH and ASHC instead take theirs
// from ReferenceShift, a deliberately simple model that is run over the full range of six-bit
// counts. Floating-point words are expected to trap, and FloatingTrap builds the common shape of
// those cases.
constexpr uint16_t MUL = 0x7000, DIV = 0x7200, ASH = 0x7400, ASHC = 0x7600, XOR = 0x7800;
constexpr uint16_t MOV = 0x1000;

// Each flag is its own bit of the PSW, so expected values combine with |: N | V is 0xA.
constexpr uint16_t C = 0x1, V = 0x2, Z = 0x4, N = 0x8;

// The register R and the operand field of the extended set.
constexpr uint16_t Ext(uint16_t base, unsigned r, unsigned field) { return Op(base, r, field); }

// The signed 32-bit product goes high word first into the named register and low word into the
// next; an odd register receives the low word only. C reports a product outside the signed 16-bit
// range, while V ends clear.
TEST(ExtendedArithmetic, Multiply)
{
    // N and Z describe the whole product, not its low word: 0x7FFF * 2 leaves 0xFFFE in R1, yet N
    // stays clear because the product is positive. In the autoincrement case the operand fetch
    // first moves R0 to 0x3002, and 0x3002 * 2 gives 0x6004; the old value would give 0x6000.
    RunCases({
        {.name = "MUL 0x100 by 0x100 does not fit 16 bits",
         .code = {Ext(MUL, 0, Rn(2))},
         .regs = {{0, 0x0100}, {2, 0x0100}},
         .expectRegs = {{0, 0x0001}, {1, 0x0000}},
         .expectPsw = C},
        {.name = "MUL -1 by 1",
         .code = {Ext(MUL, 0, Immediate), 0x0001},
         .regs = {{0, 0xFFFF}},
         .psw = Z | V | C,
         .expectRegs = {{0, 0xFFFF}, {1, 0xFFFF}},
         .expectPsw = N},
        {.name = "MUL by 0",
         .code = {Ext(MUL, 2, Rn(4))},
         .regs = {{2, 0x1234}, {3, 0x5555}},
         .psw = N,
         .expectRegs = {{2, 0x0000}, {3, 0x0000}},
         .expectPsw = Z},
        {.name = "MUL -32768 by -32768 is positive",
         .code = {Ext(MUL, 0, Rn(0))},
         .regs = {{0, 0x8000}},
         .expectRegs = {{0, 0x4000}, {1, 0x0000}},
         .expectPsw = C},
        {.name = "MUL -32768 by 1 still fits",
         .code = {Ext(MUL, 4, Immediate), 0x0001},
         .regs = {{4, 0x8000}},
         .expectRegs = {{4, 0xFFFF}, {5, 0x8000}},
         .expectPsw = N},
        {.name = "MUL 0x7FFF by 2 does not fit",
         .code = {Ext(MUL, 0, Immediate), 0x0002},
         .regs = {{0, 0x7FFF}},
         .expectRegs = {{0, 0x0000}, {1, 0xFFFE}},
         .expectPsw = C},
        {.name = "MUL into an odd register keeps the low word",
         .code = {Ext(MUL, 1, Immediate), 0x0100},
         .regs = {{0, 0x7777}, {1, 0x0101}},
         .expectRegs = {{1, 0x0100}},
         .expectPsw = C},
        {.name = "MUL sees the autoincrement of its own register",
         .code = {Ext(MUL, 0, PostInc(0))},
         .regs = {{0, 0x3000}},
         .mem = {{0x3000, 0x0002}},
         .expectRegs = {{0, 0x0000}, {1, 0x6004}}},
    });
}

// The dividend is the 32-bit pair with its high word in the named register; the quotient replaces
// that word and the remainder the other. Division truncates toward zero, so -7 / 2 gives -3
// (0xFFFD) and remainder -1 (0xFFFF). An odd register serves as both halves of the dividend and
// ends with the quotient.
TEST(ExtendedArithmetic, Divide)
{
    // On overflow the low 16 bits of the quotient are still stored, and N and Z follow the full
    // quotient: 65536 / 1 stores 0x0000 with V set but Z clear. For the odd register, 0x00070007 /
    // 2 is 0x00038003, which leaves 0x8003 and V, with N clear because the quotient is positive. A
    // zero divisor is told apart from overflow by C being set along with V.
    RunCases({
        {.name = "DIV 7 by 2",
         .code = {Ext(DIV, 0, Rn(2))},
         .regs = {{0, 0x0000}, {1, 0x0007}, {2, 0x0002}},
         .psw = N | Z | V | C,
         .expectRegs = {{0, 0x0003}, {1, 0x0001}}},
        {.name = "DIV -7 by 2: the remainder has the dividend's sign",
         .code = {Ext(DIV, 0, Rn(2))},
         .regs = {{0, 0xFFFF}, {1, 0xFFF9}, {2, 0x0002}},
         .expectRegs = {{0, 0xFFFD}, {1, 0xFFFF}},
         .expectPsw = N},
        {.name = "DIV 7 by -2",
         .code = {Ext(DIV, 2, Immediate), 0xFFFE},
         .regs = {{2, 0x0000}, {3, 0x0007}},
         .expectRegs = {{2, 0xFFFD}, {3, 0x0001}},
         .expectPsw = N},
        {.name = "DIV 0 by 5",
         .code = {Ext(DIV, 0, Immediate), 0x0005},
         .expectPsw = Z},
        {.name = "DIV 65536 by 1 overflows into both registers",
         .code = {Ext(DIV, 0, Immediate), 0x0001},
         .regs = {{0, 0x0001}, {1, 0x0000}},
         .expectRegs = {{0, 0x0000}, {1, 0x0000}},
         .expectPsw = V},
        {.name = "DIV by 0 changes no register",
         .code = {Ext(DIV, 0, Rn(2))},
         .regs = {{0, 0x1234}, {1, 0x5678}},
         .psw = N | Z,
         .expectPsw = V | C},
        {.name = "DIV 0x80000000 by -1",
         .code = {Ext(DIV, 0, Immediate), 0xFFFF},
         .regs = {{0, 0x8000}, {1, 0x0000}},
         .expectRegs = {{0, 0x0000}, {1, 0x0000}},
         .expectPsw = V},
        {.name = "DIV 0x80000000 by 1",
         .code = {Ext(DIV, 0, Immediate), 0x0001},
         .regs = {{0, 0x8000}, {1, 0x0000}},
         .expectRegs = {{0, 0x0000}, {1, 0x0000}},
         .expectPsw = N | V},
        {.name = "DIV -32768 by -1 just overflows",
         .code = {Ext(DIV, 0, Immediate), 0xFFFF},
         .regs = {{0, 0xFFFF}, {1, 0x8000}},
         .expectRegs = {{0, 0x8000}, {1, 0x0000}},
         .expectPsw = V},
        {.name = "DIV 32768 by -1 just fits",
         .code = {Ext(DIV, 0, Immediate), 0xFFFF},
         .regs = {{0, 0x0000}, {1, 0x8000}},
         .expectRegs = {{0, 0x8000}, {1, 0x0000}},
         .expectPsw = N},
        {.name = "DIV into an odd register keeps the quotient",
         .code = {Ext(DIV, 1, Immediate), 0x0002},
         .regs = {{1, 0x0007}}, // dividend 0x00070007
         .expectRegs = {{1, 0x8003}},
         .expectPsw = V},
        {.name = "DIV of an odd register that fits",
         .code = {Ext(DIV, 3, Immediate), 0x7FFF},
         .regs = {{3, 0x0003}}, // dividend 0x00030003 = 6 * 0x7FFF + 9
         .expectRegs = {{3, 0x0006}}},
    });
}

// What ReferenceShift expects of one shift: the result, and N, Z, V and C at their PSW positions.
struct Shifted {
    // Holds only the low width bits, so a 16-bit shift leaves the upper half zero.
    uint32_t value;
    uint16_t flags;
};

// One place at a time: C is the last bit out and V records any change of the sign on the way.
// Counts 0x20-0x3F shift right by 64 - count places.
Shifted ReferenceShift(uint64_t value, unsigned count, int width)
{
    // The 64-bit type matters for width 32: shifting a 32-bit one by 32 places would be undefined,
    // while here the mask comes out as 0xFFFFFFFF.
    const uint64_t mask = (uint64_t(1) << width) - 1;
    const uint64_t sign = uint64_t(1) << (width - 1);
    value &= mask;
    // Positive places shift left, negative ones right: count 0x1F is 31 to the left, 0x20 is 32 to
    // the right and 0x3F is one to the right. For count 0 neither loop runs, so C and V stay
    // clear.
    const int places = count < 0x20 ? int(count) : int(count) - 64;
    bool carry = false, overflow = false;
    for (int i = 0; i < places; ++i) {
        // Taken before the shift, since this bit is about to leave the value; it is also the old
        // sign that the overflow test below compares with.
        carry = (value & sign) != 0;
        value = (value << 1) & mask;
        // Once set, V stays set even if the sign later stops changing. Shifting 0x6000 left by two
        // gives 0xC000, a sign change, and then 0x8000, which is none; V is still reported.
        overflow = overflow || (((value & sign) != 0) != carry);
    }
    for (int i = 0; i > places; --i) {
        carry = (value & 1) != 0;
        // Putting the old sign bit back makes the shift arithmetic: 0x8001 becomes 0xC000 with C
        // set. Repeated past the width, a negative value settles at all ones and keeps setting C.
        value = (value >> 1) | (value & sign);
    }
    // N and Z come from the final value at the full width, not from the places in between.
    const uint16_t flags = uint16_t(((value & sign) ? N : 0) | (value == 0 ? Z : 0) | (overflow ? V : 0) | (carry ? C : 0));
    return {uint32_t(value), flags};
}

// Bits 6-15 of the count word do not count; odd counts carry junk there.
uint16_t CountWord(unsigned count) { return uint16_t(count | ((count & 1) ? 0xABC0 : 0)); }

constexpr uint16_t KeptPsw = 0x00E0; // status bits the shifts leave alone; the flags start all set

// Checks the 16-bit shift against the reference for the 64 possible counts, including those that
// move more places than the register has bits.
TEST(ExtendedArithmetic, AshEveryCount)
{
    std::vector<Case> cases;
    // The values lie around the sign boundary, where V and C are easiest to get wrong: 0x4000
    // changes sign at the first place to the left, 0xFFFF only once zeros reach the top bit.
    for (uint16_t value : {0x0000, 0x0001, 0x4000, 0x7FFF, 0x8000, 0x8001, 0xFFFF, 0x1234, 0xC3A5}) {
        for (unsigned count = 0; count < 0x40; ++count) {
            const Shifted expected = ReferenceShift(value, count, 16);
            // The flags start set, so a flag that the instruction fails to clear shows up as a
            // mismatch. The name carries value and count, which identifies a failing case among
            // the many generated here.
            cases.push_back({.name = "ASH of " + Hex(value) + " by count " + Hex(count),
                             .code = {Ext(ASH, 2, Immediate), CountWord(count)},
                             .regs = {{2, value}},
                             .psw = KeptPsw | N | Z | V | C,
                             .expectRegs = {{2, uint16_t(expected.value)}},
                             .expectPsw = uint16_t(KeptPsw | expected.flags)});
        }
    }
    RunCases(cases);
}

TEST(ExtendedArithmetic, AshcEveryCount)
{
    std::vector<Case> cases;
    // 0x0000FFFF checks the passage between the two registers: one place to the left has to carry
    // a bit from R3 into R2, giving 0x0001 and 0xFFFE.
    for (uint32_t value : {0x00000000u, 0x00000001u, 0x40000000u, 0x7FFFFFFFu, 0x80000000u, 0x80000001u,
                           0xFFFFFFFFu, 0x12345678u, 0xC3A55A3Cu, 0x0000FFFFu}) {
        for (unsigned count = 0; count < 0x40; ++count) {
            const Shifted expected = ReferenceShift(value, count, 32);
            cases.push_back({.name = "ASHC of " + Hex(value) + " by count " + Hex(count),
                             .code = {Ext(ASHC, 2, Immediate), CountWord(count)},
                             .regs = {{2, uint16_t(value >> 16)}, {3, uint16_t(value)}},
                             .psw = KeptPsw | N | Z | V | C,
                             .expectRegs = {{2, uint16_t(expected.value >> 16)}, {3, uint16_t(expected.value)}},
                             .expectPsw = uint16_t(KeptPsw | expected.flags)});
        }
    }
    RunCases(cases);
}

// With an odd register both halves of the pair are that register, and the low word remains.
TEST(ExtendedArithmetic, AshcOddRegisterEveryCount)
{
    std::vector<Case> cases;
    for (uint16_t half : {0x0001, 0x8001, 0x7FFF, 0xFFFF, 0x5A5A}) {
        // The doubled half matters for right shifts: with R3 = 0x0001 the pair is 0x00010001, and
        // one place to the right gives 0x00008000, so R3 receives a bit from the upper copy. The
        // flags still describe 32 bits: 16 places to the left leave R3 zero, but Z is clear
        // because the pair is 0x00010000.
        const uint32_t value = (uint32_t(half) << 16) | half;
        for (unsigned count = 0; count < 0x40; ++count) {
            const Shifted expected = ReferenceShift(value, count, 32);
            cases.push_back({.name = "ASHC of R3 = " + Hex(half) + " by count " + Hex(count),
                             .code = {Ext(ASHC, 3, Immediate), CountWord(count)},
                             .regs = {{3, half}},
                             .expectRegs = {{3, uint16_t(expected.value)}},
                             .expectPsw = expected.flags});
        }
    }
    RunCases(cases);
}

// Hand-worked cases that complement the sweeps: counts taken from a register or from memory, the
// extreme shifts, and the moment at which each instruction reads its own register.
TEST(ExtendedArithmetic, ShiftOperandsAndXor)
{
    // The two autoincrement cases pin opposite orders. ASH shifts the old R0, 0x3000, to 0x6000;
    // reading it late would give 0x6004. XOR uses the stepped R0: 0x3002 ^ 0x3006 is 0x0004, where
    // the old value would give 0x0006.
    RunCases({
        {.name = "ASH by +1 of 0x4000",
         .code = {Ext(ASH, 0, Rn(1))},
         .regs = {{0, 0x4000}, {1, 0x0001}},
         .expectRegs = {{0, 0x8000}},
         .expectPsw = N | V},
        {.name = "ASH by +16 of 1",
         .code = {Ext(ASH, 0, Immediate), 0x0010},
         .regs = {{0, 0x0001}},
         .expectRegs = {{0, 0x0000}},
         .expectPsw = Z | V | C},
        {.name = "ASH by -16 of a negative register",
         .code = {Ext(ASH, 0, Immediate), 0x0030},
         .regs = {{0, 0x8000}},
         .expectRegs = {{0, 0xFFFF}},
         .expectPsw = N | C},
        {.name = "ASH reads its register before the operand's autoincrement",
         .code = {Ext(ASH, 0, PostInc(0))},
         .regs = {{0, 0x3000}},
         .mem = {{0x3000, 0x0001}},
         .expectRegs = {{0, 0x6000}}},
        {.name = "ASHC by -32 of a negative pair",
         .code = {Ext(ASHC, 0, Immediate), 0x0020},
         .regs = {{0, 0x8000}, {1, 0x0000}},
         .expectRegs = {{0, 0xFFFF}, {1, 0xFFFF}},
         .expectPsw = N | C},
        {.name = "ASHC with the count from memory",
         .code = {Ext(ASHC, 0, Deferred(2))},
         .regs = {{0, 0x4000}, {1, 0x0000}, {2, 0x3000}},
         .mem = {{0x3000, 0x0001}},
         .expectRegs = {{0, 0x8000}},
         .expectPsw = N | V},
        {.name = "XOR keeps C and clears V",
         .code = {Ext(XOR, 0, Rn(1))},
         .regs = {{0, 0x0F0F}, {1, 0x8FF0}},
         .psw = V | C,
         .expectRegs = {{1, 0x80FF}},
         .expectPsw = N | C},
        {.name = "XOR of equal words",
         .code = {Ext(XOR, 0, Deferred(1))},
         .regs = {{0, 0x1234}, {1, 0x3000}},
         .psw = N,
         .mem = {{0x3000, 0x1234}},
         .expectPsw = Z,
         .expectMem = {{0x3000, 0x0000}}},
        {.name = "XOR reads its register after the destination's autoincrement",
         .code = {Ext(XOR, 0, PostInc(0))},
         .regs = {{0, 0x3000}},
         .mem = {{0x3000, 0x3006}},
         .expectRegs = {{0, 0x3002}},
         .expectMem = {{0x3000, 0x0004}}},
        {.name = "XOR into ROM sets the flags",
         .code = {Ext(XOR, 0, Absolute), 0x1000},
         .regs = {{0, 0x8000}},
         .expectPsw = N},
    });
}

// The pushed status word and PC sit at 0x3FFE and 0x3FFC; PC and PSW come from the vector.
Case FloatingTrap(const char* name, uint16_t opcode, uint16_t psw, uint16_t pushedPsw)
{
    // The status word before the trap and the one pushed are separate parameters because some of
    // these opcodes set bit 8 in the pushed copy. The saved PC is CodeStart + 2, the word after
    // the opcode, and two pushed words account for the stack pointer being 4 lower.
    return {.name = name,
            .code = {opcode},
            .regs = {{0, 0x1111}},
            .psw = psw,
            .expectRegs = {{6, uint16_t(StackStart - 4)}, {7, TrapTarget(0x0008)}},
            .expectPsw = TrapPsw,
            .expectMem = {{uint16_t(StackStart - 2), pushedPsw}, {uint16_t(StackStart - 4), uint16_t(CodeStart + 2)}}};
}

// The samples put the end of the marking range between 0x7A1F, which marks bit 8, and 0x7A20,
// which does not, although both trap through 0x0008.
TEST(ExtendedArithmetic, FloatingPointCodesTrap)
{
    // The mark is a bit that gets set, not a number added: a PSW of 0x0100 is pushed unchanged.
    // The last case takes two steps, the trap and then the MOV at the vector's target; its opcode
    // and immediate word take 4 bytes, hence the final PC of target + 4.
    RunCases({
        FloatingTrap("FADD R0 marks bit 8", 0x7A00, 0x0003, 0x0103),
        FloatingTrap("FDIV R7 marks bit 8", 0x7A1F, 0x00E8, 0x01E8),
        FloatingTrap("FSUB R3 in HALT mode", 0x7A0B, 0x0100, 0x0100),
        FloatingTrap("0x7A20 traps without the mark", 0x7A20, 0x0003, 0x0003),
        FloatingTrap("0x7AFF traps without the mark", 0x7AFF, 0x00E5, 0x00E5),
        {.name = "code after a floating-point trap resumes at the vector",
         .code = {0x7A00},
         .mem = {{TrapTarget(0x0008), Op(MOV, Immediate, Rn(0))}, {uint16_t(TrapTarget(0x0008) + 2), 0x4321}},
         .expectRegs = {{0, 0x4321}, {6, uint16_t(StackStart - 4)}, {7, uint16_t(TrapTarget(0x0008) + 4)}},
         .expectPsw = TrapPsw,
         .expectMem = {{uint16_t(StackStart - 2), 0x0100}, {uint16_t(StackStart - 4), uint16_t(CodeStart + 2)}},
         .steps = 2},
    });
}

} // namespace
