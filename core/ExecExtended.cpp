// Extended arithmetic: MUL, DIV, ASH, ASHC and XOR on a register or the register pair R (high
// word), R OR 1 (low word), and the floating-point codes, which only trap. For an odd R both halves
// of the pair are the same register, so of two stores the second one remains.
//
// The arithmetic is done on 64-bit values: the one quotient that does not fit 32 bits
// (0x80000000 / -1) and every shift count stay within the host's defined behaviour.
#include <algorithm>

#include "ExecAlu.h"
#include "Vectors.h"

namespace {

int32_t ReadPair(unsigned r)
{
    return int32_t((uint32_t(RegisterCell(r).Word()) << 16) | RegisterCell(r | 1).Word());
}

// High word into R first, so that an odd R ends up holding the low word.
void WritePair(unsigned r, uint32_t value)
{
    RegisterCell(r).SetWord(uint16_t(value >> 16));
    RegisterCell(r | 1).SetWord(uint16_t(value));
}

// Bits 5-0 of the operand word as a count from -32 to +31.
unsigned ReadShiftCount()
{
    return SourceOperand(DestinationField()).Word() & 0x3F;
}

// C is the last bit shifted out. V is set when the sign changes at some step of a left shift,
// which is when the bits from the new sign position up to the top are not all equal.
// Right shifts never set V. value is sign-extended to 64 bits; width is 16 or 32.
int64_t ShiftArithmetic(int64_t value, unsigned count, int width)
{
    if (count == 0)
        return value;
    if (count & 0x20) {
        // A right shift by the width or more leaves only copies of the sign, like a shift by
        // exactly the width.
        const int places = std::min(64 - int(count), width);
        if ((value >> (places - 1)) & 1)
            PSW |= FlagC;
        return value >> places;
    }
    const int places = int(count);
    if (places >= width) {
        // Every bit has gone out through the sign, so it changed unless all were 0; past the
        // width the last bit out is a zero that entered at the bottom.
        if (value != 0)
            PSW |= FlagV;
        if (places == width && (value & 1))
            PSW |= FlagC;
        return 0;
    }
    if ((value >> (width - places)) & 1)
        PSW |= FlagC;
    const int64_t top = value >> (width - 1 - places);
    if (top != 0 && top != -1)
        PSW |= FlagV;
    return int64_t(uint64_t(value) << places);
}

} // namespace

uint16_t Mul()
{
    SizeMask = WordWidth::SizeMask;
    const int32_t s = int16_t(SourceOperand(DestinationField()).Word());
    const unsigned r = RegisterField();
    const int32_t p = int16_t(RegisterCell(r).Word()) * s;
    PSW &= 0xFFF0;
    SetNZ(p);
    if (p < -32768 || p > 32767)
        PSW |= FlagC;
    WritePair(r, uint32_t(p));
    return 0;
}

uint16_t Div()
{
    SizeMask = WordWidth::SizeMask;
    const int64_t d = int16_t(SourceOperand(DestinationField()).Word());
    PSW &= 0xFFF0;
    if (d == 0) {
        PSW |= FlagV | FlagC;
        return 0;
    }
    const unsigned r = RegisterField();
    const int64_t n = ReadPair(r);
    const int64_t q = n / d;
    const int64_t m = n % d;
    RegisterCell(r | 1).SetWord(uint16_t(m));
    RegisterCell(r).SetWord(uint16_t(q));
    // N and Z describe the whole quotient; clamping keeps its sign for 0x80000000 / -1.
    SetNZ(int32_t(std::clamp<int64_t>(q, INT32_MIN, INT32_MAX)));
    if (q < -32768 || q > 32767)
        PSW |= FlagV;
    return 0;
}

// The register is read before the operand is resolved, so an autoincrement of R by the operand
// field is not seen.
uint16_t Ash()
{
    SizeMask = WordWidth::SizeMask;
    const unsigned r = RegisterField();
    const int64_t value = int16_t(RegisterCell(r).Word());
    const unsigned count = ReadShiftCount();
    PSW &= 0xFFF0;
    const uint16_t result = uint16_t(ShiftArithmetic(value, count, 16));
    RegisterCell(r).SetWord(result);
    SetNZ(int16_t(result));
    return 0;
}

uint16_t Ashc()
{
    SizeMask = WordWidth::SizeMask;
    const unsigned r = RegisterField();
    const int64_t value = ReadPair(r);
    const unsigned count = ReadShiftCount();
    PSW &= 0xFFF0;
    const uint32_t result = uint32_t(ShiftArithmetic(value, count, 32));
    WritePair(r, result);
    SetNZ(int32_t(result));
    return 0;
}

// R is read after the destination has been resolved, so an autoincrement of R by the
// destination field is seen.
uint16_t Xor()
{
    SizeMask = WordWidth::SizeMask;
    return ModifyDestination<WordWidth>([](unsigned x) {
        const unsigned r = x ^ RegisterCell(RegisterField()).Word();
        SetLogicFlags<WordWidth>(r);
        return r;
    });
}

// FADD, FSUB, FMUL and FDIV (0x7A00-0x7A1F) mark bit 8 in the status word that the trap pushes;
// the rest of the block traps like any reserved instruction.
uint16_t FloatingPoint()
{
    if ((Opcode & 0x00E0) == 0)
        PSW |= HaltModeBit;
    return ReservedInstructionVector;
}
