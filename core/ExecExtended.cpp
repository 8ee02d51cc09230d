// The extended-arithmetic handlers of the decode tables (the templates of ExecExtended.h for any
// field), their shift, and the floating-point codes, which only trap.
#include "ExecExtended.h"
#include "Vectors.h"

namespace exec {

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

} // namespace exec

uint16_t Mul() { return MulOp::Run<ClassAny>(); }
uint16_t Div() { return DivOp::Run<ClassAny>(); }
uint16_t Ash() { return AshOp::Run<ClassAny>(); }
uint16_t Ashc() { return AshcOp::Run<ClassAny>(); }
uint16_t Xor() { return XorOp::Run<ClassAny>(); }

// FADD, FSUB, FMUL and FDIV (0x7A00-0x7A1F) mark bit 8 in the status word that the trap pushes;
// the rest of the block traps like any reserved instruction.
uint16_t FloatingPoint()
{
    if ((Opcode & 0x00E0) == 0)
        PSW |= HaltModeBit;
    return ReservedInstructionVector;
}
