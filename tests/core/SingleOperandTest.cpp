// Single-operand instructions: the V and C rules of each, byte forms that keep a register's high
// byte, the read-modify-write that resolves once, and the status moves and operators.
#include "AluMachine.h"

using namespace alu;

namespace {

// The low six bits of these words are clear, which leaves room for the operand's mode and
// register: INC on R3 in register mode is 0x0A80 | 3 = 0x0A83.
constexpr uint16_t CLR = 0x0A00, COM = 0x0A40, INC = 0x0A80, DEC = 0x0AC0, NEG = 0x0B00, ADC = 0x0B40,
                   SBC = 0x0B80, TST = 0x0BC0, ROR = 0x0C00, ROL = 0x0C40, ASR = 0x0C80, ASL = 0x0CC0;
// Bit 15 is clear in the twelve words above, so OR-ing it in is the same as adding it: INC | Byte
// is 0x8A80.
constexpr uint16_t Byte = 0x8000; // added to the words above
// Kept apart because Byte does not give byte forms of these: SXT | Byte is 0x8DC0, which is MFPS,
// a different instruction.
constexpr uint16_t SWAB = 0x00C0, SXT = 0x0DC0, MTPS = 0x8D00, MFPS = 0x8DC0;

// The condition codes at their places in the PSW. The flag operators 0x00A0 and 0x00B0 take the
// same four bits as their mask, so 0x00A5 clears Z and C.
constexpr uint16_t C = 0x1, V = 0x2, Z = 0x4, N = 0x8;

// One instruction on R0 with the given starting value and PSW.
Case OnR0(const char* name, uint16_t opcode, uint16_t r0, uint16_t psw, uint16_t result, uint16_t expectPsw)
{
    // Register and PSW are given as whole words, so a byte case can state in its result what must
    // become of the high byte. Designated initializers have to follow the order in which Case
    // declares its fields; a new field goes in at its declared place, not at the end.
    return {.name = name,
            .code = {Op(opcode, Rn(0))},
            .regs = {{0, r0}},
            .psw = psw,
            .expectRegs = {{0, result}},
            .expectPsw = expectPsw};
}

// INC and DEC leave C alone even when the value wraps, while ADC and SBC set it from the carry or
// borrow. NEG sets C unless the result is 0, and V only when the operand is the most negative
// value, which negates to itself. COM sets C whatever the operand; CLR and TST clear both V and C.
TEST(SingleOperand, ArithmeticFlags)
{
    // Many rows start with flags opposite to the expected ones, so that a flag left untouched
    // shows up as well as one set wrongly. INC of 0xFFFF starts with C clear: the sum wraps to 0,
    // and an INC that stored the carry would end with Z | C instead of Z. In the byte rows the
    // high byte 0x12 plays the same part: DECB of 0x1200 borrows within the low byte only and
    // gives 0x12FF, where a word decrement would give 0x11FF.
    RunCases({
        OnR0("CLR", CLR, 0xFFFF, N | V | C, 0x0000, Z),
        OnR0("CLRB keeps the high byte", CLR | Byte, 0x1234, N, 0x1200, Z),
        OnR0("COM", COM, 0x00FF, V, 0xFF00, N | C),
        OnR0("COMB to zero keeps the high byte", COM | Byte, 0x12FF, 0, 0x1200, Z | C),
        OnR0("INC of 0x7FFF overflows and keeps C", INC, 0x7FFF, C, 0x8000, N | V | C),
        OnR0("INC of 0xFFFF leaves C clear", INC, 0xFFFF, 0, 0x0000, Z),
        OnR0("INCB of 0xFF carries nothing into the high byte", INC | Byte, 0x12FF, 0, 0x1200, Z),
        OnR0("INCB of 0x7F overflows", INC | Byte, 0x007F, 0, 0x0080, N | V),
        OnR0("DEC of 0x8000 overflows and keeps C", DEC, 0x8000, C, 0x7FFF, V | C),
        OnR0("DEC of 0", DEC, 0x0000, V, 0xFFFF, N),
        OnR0("DECB of 0 borrows nothing from the high byte", DEC | Byte, 0x1200, 0, 0x12FF, N),
        OnR0("DECB of 0x80 overflows", DEC | Byte, 0x0080, 0, 0x007F, V),
        OnR0("NEG of 0x8000", NEG, 0x8000, 0, 0x8000, N | V | C),
        OnR0("NEG of 0 clears C", NEG, 0x0000, N | V | C, 0x0000, Z),
        OnR0("NEG of 1", NEG, 0x0001, 0, 0xFFFF, N | C),
        OnR0("NEGB of 0x80", NEG | Byte, 0x1280, 0, 0x1280, N | V | C),
        OnR0("NEGB of 1", NEG | Byte, 0x1201, 0, 0x12FF, N | C),
        OnR0("ADC with C of 0xFFFF", ADC, 0xFFFF, C, 0x0000, Z | C),
        OnR0("ADC with C of 0x7FFF", ADC, 0x7FFF, C, 0x8000, N | V),
        OnR0("ADC without C leaves the operand and clears V", ADC, 0x8000, V, 0x8000, N),
        OnR0("ADC without C of 0", ADC, 0x0000, N, 0x0000, Z),
        OnR0("ADCB with C of 0xFF keeps the high byte", ADC | Byte, 0x12FF, C, 0x1200, Z | C),
        OnR0("ADCB with C of 0x7F", ADC | Byte, 0x007F, C, 0x0080, N | V),
        OnR0("SBC with C of 0", SBC, 0x0000, C, 0xFFFF, N | C),
        OnR0("SBC with C of 0x8000", SBC, 0x8000, C, 0x7FFF, V),
        OnR0("SBC with C of 1", SBC, 0x0001, C, 0x0000, Z),
        OnR0("SBC without C leaves the operand", SBC, 0x0000, V, 0x0000, Z),
        OnR0("SBCB with C of 0 keeps the high byte", SBC | Byte, 0x1200, C, 0x12FF, N | C),
        OnR0("SBCB with C of 0x80", SBC | Byte, 0x0080, C, 0x007F, V),
        OnR0("TST clears V and C", TST, 0x8000, V | C, 0x8000, N),
        OnR0("TST of 0", TST, 0x0000, N, 0x0000, Z),
        OnR0("TSTB looks at the low byte only", TST | Byte, 0x1200, 0, 0x1200, Z),
        OnR0("TSTB of 0x80", TST | Byte, 0x0080, Z | C, 0x0080, N),
    });
}

// C receives the bit shifted out, and V is N xor C, both taken after the shift. ROR of 0x8000 with
// C set gives 0xC000 and shifts out a 0, so N = 1, C = 0 and V = 1. The rotates bring the old C in
// at the other end, so it must be read before the new C is stored; ASR repeats the sign bit and
// ASL brings in 0.
TEST(SingleOperand, ShiftsAndRotates)
{
    // In the byte forms the incoming and outgoing bits belong to bits 7 and 0. RORB of 0x1201 with
    // C set moves the old C into bit 7, giving 0x1280, and bit 0 into C; N and C are then both 1,
    // so V is 0. ROLB of 0x1280 sends bit 7 to C, not to bit 8.
    RunCases({
        OnR0("ROR with C of 1", ROR, 0x0001, C, 0x8000, N | C),
        OnR0("ROR without C of 1: V from C", ROR, 0x0001, 0, 0x0000, Z | V | C),
        OnR0("ROR of 0x8000: V from N", ROR, 0x8000, C, 0xC000, N | V),
        OnR0("RORB with C keeps the high byte", ROR | Byte, 0x1201, C, 0x1280, N | C),
        OnR0("RORB without C", ROR | Byte, 0xFF02, 0, 0xFF01, 0),
        OnR0("ROL with C of 0x8000", ROL, 0x8000, C, 0x0001, V | C),
        OnR0("ROL of 0x4000", ROL, 0x4000, 0, 0x8000, N | V),
        OnR0("ROL of 0xC000", ROL, 0xC000, 0, 0x8000, N | C),
        OnR0("ROLB of 0x80 carries nothing into the high byte", ROL | Byte, 0x1280, 0, 0x1200, Z | V | C),
        OnR0("ROLB with C", ROL | Byte, 0x1240, C, 0x1281, N | V),
        OnR0("ASR of 0x8001 keeps the sign", ASR, 0x8001, 0, 0xC000, N | C),
        OnR0("ASR of 1", ASR, 0x0001, N, 0x0000, Z | V | C),
        OnR0("ASR ignores C", ASR, 0x0004, C, 0x0002, 0),
        OnR0("ASRB keeps bit 7 and the high byte", ASR | Byte, 0x1281, 0, 0x12C0, N | C),
        OnR0("ASL of 0x4000", ASL, 0x4000, C, 0x8000, N | V),
        OnR0("ASL of 0x8000", ASL, 0x8000, 0, 0x0000, Z | V | C),
        OnR0("ASL of 0xC001", ASL, 0xC001, 0, 0x8002, N | C),
        OnR0("ASLB of 0xC0 keeps the high byte", ASL | Byte, 0x12C0, 0, 0x1280, N | C),
        OnR0("ASLB of 0x40", ASL | Byte, 0x0040, 0, 0x0080, N | V),
    });
}

// SWAB takes N and Z from the low byte of the swapped word and clears V and C. SXT fills its
// operand with copies of N, sets Z to the opposite of N, clears V and keeps N and C. MTPS replaces
// the low byte of the PSW except bit 4, the T bit, so 0xFF loads as 0xEF.
TEST(SingleOperand, SwabSxtAndStatus)
{
    // MFPS stores the PSW as it was before its own flag changes: with 0x00E1 the byte written at
    // 0x3001 is 0xE1, making the word 0xE155, and only then does N turn the PSW into 0x00E9. Into
    // a register the byte is sign-extended over the whole word; into memory it stays one byte. In
    // the flag operators bit 4 chooses between set and clear, and an empty mask changes nothing.
    RunCases({
        OnR0("SWAB of 0x80FF: N from the new low byte", SWAB, 0x80FF, V | C, 0xFF80, N),
        OnR0("SWAB of 0x00FF: Z from the new low byte", SWAB, 0x00FF, N, 0xFF00, Z),
        OnR0("SWAB of 0x7F00", SWAB, 0x7F00, Z, 0x007F, 0),
        OnR0("SXT with N", SXT, 0x1234, N | Z | V | C, 0xFFFF, N | C),
        OnR0("SXT without N", SXT, 0x1234, V | C, 0x0000, Z | C),
        OnR0("MFPS sign-extends 0x88 into a register", MFPS, 0x1234, 0x0088, 0xFF88, 0x0088),
        OnR0("MFPS of 0x08 is positive", MFPS, 0x1234, N, 0x0008, 0),
        OnR0("MFPS clears V and keeps C", MFPS, 0x1234, 0x000F, 0x000F, C),
        OnR0("MFPS of the low byte only", MFPS, 0x1234, 0x0100, 0x0000, 0x0104),
        {.name = "SXT into memory",
         .code = {Op(SXT, Deferred(1))},
         .regs = {{1, 0x3000}},
         .psw = N,
         .mem = {{0x3000, 0x1234}},
         .expectPsw = N,
         .expectMem = {{0x3000, 0xFFFF}}},
        {.name = "MFPS into an odd byte of memory",
         .code = {Op(MFPS, Deferred(1))},
         .regs = {{1, 0x3001}},
         .psw = 0x00E1,
         .mem = {{0x3000, 0x5555}},
         .expectPsw = 0x00E9,
         .expectMem = {{0x3000, 0xE155}}},
        {.name = "MTPS of 0xFF sets everything but T",
         .code = {Op(MTPS, Immediate), 0x00FF},
         .expectPsw = 0x00EF},
        {.name = "MTPS keeps the high byte with the HALT-mode bit",
         .code = {Op(MTPS, Rn(0))},
         .regs = {{0, 0xFF00}},
         .psw = 0x8100 | 0x00EF,
         .expectPsw = 0x8100},
        {.name = "MTPS of a byte at an odd address",
         .code = {Op(MTPS, Deferred(1))},
         .regs = {{1, 0x3001}},
         .mem = {{0x3000, 0x0512}},
         .expectPsw = 0x0005},
        {.name = "CLC CLV CLZ CLN together",
         .code = {0x00AF},
         .psw = 0xFFEF,
         .expectPsw = 0xFFE0},
        {.name = "SEC SEV SEZ SEN together",
         .code = {0x00BF},
         .psw = 0x0100,
         .expectPsw = 0x010F},
        {.name = "NOP", .code = {0x00A0}, .psw = 0x00E5, .expectPsw = 0x00E5},
        {.name = "the set operator without flags", .code = {0x00B0}, .psw = 0x0002, .expectPsw = 0x0002},
        {.name = "CLZ and CLC", .code = {0x00A5}, .psw = N | Z | V | C, .expectPsw = N | V},
        {.name = "SEV", .code = {0x00B2}, .psw = C, .expectPsw = V | C},
    });
}

// The operand's address is worked out once and serves both the read and the write. Resolving it
// again for the write would step R1 twice: INC (R1)+ from 0x3000 would leave R1 at 0x3004 and put
// the result at 0x3002. In the indexed case it would also take a second index word from the code.
TEST(SingleOperand, ReadModifyWriteOfMemory)
{
    // One address can still read and write different cells. ASL at 0x0084 reads 0x0101 from the
    // ROM image and stores 0x0202 in display byte 0x0084 - 0x0080 = 4. For a ROM word the flags
    // come from the computed result although the write is dropped. The last case needs its second
    // step: INC R0 can execute only if the processor is still running after the CLRB, and its
    // result of 1 replaces the Z that CLRB left, hence the final PSW of 0.
    RunCases({
        {.name = "INC (R1)+ steps R1 once",
         .code = {Op(INC, PostInc(1))},
         .regs = {{1, 0x3000}},
         .mem = {{0x3000, 0x7FFF}},
         .expectRegs = {{1, 0x3002}},
         .expectPsw = N | V,
         .expectMem = {{0x3000, 0x8000}}},
        {.name = "INCB (R1)+ steps R1 by 1 and changes the odd byte",
         .code = {Op(INC | Byte, PostInc(1))},
         .regs = {{1, 0x3001}},
         .mem = {{0x3000, 0xFF11}},
         .expectRegs = {{1, 0x3002}},
         .expectPsw = Z,
         .expectMem = {{0x3000, 0x0011}}},
        {.name = "DEC -(R1) steps R1 once",
         .code = {Op(DEC, PreDec(1))},
         .regs = {{1, 0x3002}},
         .mem = {{0x3000, 0x0001}},
         .expectRegs = {{1, 0x3000}},
         .expectPsw = Z,
         .expectMem = {{0x3000, 0x0000}}},
        {.name = "NEG @(R1)+ reads the pointer once",
         .code = {Op(NEG, PostIncDeferred(1))},
         .regs = {{1, 0x3000}},
         .mem = {{0x3000, 0x3100}, {0x3100, 0x0002}},
         .expectRegs = {{1, 0x3002}},
         .expectPsw = N | C,
         .expectMem = {{0x3100, 0xFFFE}}},
        {.name = "ROL X(R1) takes one index word",
         .code = {Op(ROL, Indexed(1)), 0x0100},
         .regs = {{1, 0x3000}},
         .psw = C,
         .mem = {{0x3100, 0x4000}},
         .expectPsw = N | V,
         .expectMem = {{0x3100, 0x8001}}},
        {.name = "SWAB @#a in RAM",
         .code = {Op(SWAB, Absolute), 0x3000},
         .mem = {{0x3000, 0x1280}},
         .expectPsw = 0,
         .expectMem = {{0x3000, 0x8012}}},
        {.name = "INC of a ROM word sets the flags and changes nothing",
         .code = {Op(INC, Absolute), 0x1000},
         .mem = {{0x1000, 0x7FFF}},
         .expectPsw = N | V},
        {.name = "COMB of a ROM byte",
         .code = {Op(COM | Byte, Absolute), 0x1001},
         .mem = {{0x1000, 0xFF00}},
         .expectPsw = Z | C},
        {.name = "ASL of a display-memory address reads the ROM image, writes the display",
         .code = {Op(ASL, Absolute), 0x0084},
         .mem = {{0x0084, 0x0101}},
         .expectDisplay = {{0x04, 0x0202}}},
        {.name = "CLR of the word above RAM is lost",
         .code = {Op(CLR, Absolute), 0x6000},
         .psw = N,
         .expectPsw = Z},
        {.name = "TST of the keyboard port with no key",
         .code = {Op(TST, Absolute), 0x0100},
         .psw = N | C,
         .expectPsw = Z},
        {.name = "CLRB of the control register keeps the running bit",
         .code = {Op(CLR | Byte, Absolute), 0x0104, Op(INC, Rn(0))},
         .expectRegs = {{0, 0x0001}},
         .expectPsw = 0,
         .steps = 2},
    });
}

} // namespace
