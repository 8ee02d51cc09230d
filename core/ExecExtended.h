// Extended arithmetic: MUL, DIV, ASH, ASHC and XOR on a register or the register pair R (high
// word), R OR 1 (low word), each one definition (Instruction<Op>, Exec.h) whose code is a template
// on the operand class D of its operand field (Operands.h). For an odd R both halves of the pair
// are the same register, so of two stores the second one remains.
//
// The arithmetic is done on 64-bit values: the one quotient that does not fit 32 bits
// (0x80000000 / -1) and every shift count stay within the host's defined behaviour.
#pragma once

#include <algorithm>

#include "ExecAlu.h"

namespace exec {

[[gnu::always_inline]] inline int32_t ReadPair(const Core& c, unsigned r)
{
    return int32_t((uint32_t(c.Reg(r)) << 16) | c.Reg(r | 1));
}

// High word into R first, so that an odd R ends up holding the low word.
[[gnu::always_inline]] inline void WritePair(Core& c, unsigned r, uint32_t value)
{
    c.SetReg(r, uint16_t(value >> 16));
    c.SetReg(r | 1, uint16_t(value));
}

template <unsigned D>
[[gnu::always_inline]] inline unsigned ReadWordOperand(Core& c)
{
    return ReadOperand<WordWidth, D>(c, DestinationField(c));
}

// A shift's result and the C and V bits it sets.
struct Shifted {
    int64_t value;
    uint16_t flags;
};

// Shifts value (sign-extended to 64 bits, width 16 or 32) by the count in bits 5-0 (-32 to +31).
// C is the last bit shifted out. V is set when the sign changes at some step of a left shift,
// which is when the bits from the new sign position up to the top are not all equal.
// Right shifts never set V.
[[gnu::always_inline]] inline Shifted ShiftArithmetic(int64_t value, unsigned count, int width)
{
    if (count == 0)
        return {value, 0};
    if (count & 0x20) {
        // A right shift by the width or more leaves only copies of the sign, like a shift by
        // exactly the width.
        const int places = std::min(64 - int(count), width);
        return {value >> places, uint16_t(((value >> (places - 1)) & 1) ? FlagC : 0)};
    }
    const int places = int(count);
    if (places >= width) {
        // Every bit has gone out through the sign, so it changed unless all were 0; past the
        // width the last bit out is a zero that entered at the bottom.
        return {0, uint16_t((value != 0 ? FlagV : 0) | (places == width && (value & 1) ? FlagC : 0))};
    }
    const int64_t top = value >> (width - 1 - places);
    return {int64_t(uint64_t(value) << places),
            uint16_t((((value >> (width - places)) & 1) ? FlagC : 0) | (top != 0 && top != -1 ? FlagV : 0))};
}

} // namespace exec

template <>
struct Instruction<Op::Mul> {
    // The result goes to the register that the register field names, which may be PC.
    static constexpr Effects effects{.mayLeavePcOdd = true};
    template <unsigned D> [[gnu::always_inline]] static uint16_t Run(Core& c)
    {
        const int32_t s = int16_t(exec::ReadWordOperand<D>(c));
        const unsigned r = RegisterField(c);
        const int32_t p = int16_t(c.Reg(r)) * s;
        const uint16_t carry = (p < -32768 || p > 32767) ? FlagC : 0;
        c.bits = uint16_t((c.bits & AllButConditionCodes) | carry);
        c.nz = SignedNZ(p);
        exec::WritePair(c, r, uint32_t(p));
        return 0;
    }
};

template <>
struct Instruction<Op::Div> {
    // The result goes to the register that the register field names, which may be PC.
    static constexpr Effects effects{.mayLeavePcOdd = true};
    template <unsigned D> [[gnu::always_inline]] static uint16_t Run(Core& c)
    {
        const int64_t d = int16_t(exec::ReadWordOperand<D>(c));
        c.bits &= AllButConditionCodes;
        if (d == 0) {
            c.bits |= FlagV | FlagC;
            c.nz = 1;
            return 0;
        }
        const unsigned r = RegisterField(c);
        const int64_t n = exec::ReadPair(c, r);
        const int64_t q = n / d;
        const int64_t m = n % d;
        c.SetReg(r | 1, uint16_t(m));
        c.SetReg(r, uint16_t(q));
        // N and Z describe the whole quotient, 0x80000000 / -1 included.
        c.nz = SignedNZ(q);
        if (q < -32768 || q > 32767)
            c.bits |= FlagV;
        return 0;
    }
};

// The register is read before the operand is resolved, so an autoincrement of R by the operand
// field is not seen.
template <>
struct Instruction<Op::Ash> {
    // The result goes to the register that the register field names, which may be PC.
    static constexpr Effects effects{.mayLeavePcOdd = true};
    template <unsigned D> [[gnu::always_inline]] static uint16_t Run(Core& c)
    {
        const unsigned r = RegisterField(c);
        const int64_t value = int16_t(c.Reg(r));
        const unsigned count = exec::ReadWordOperand<D>(c) & 0x3F;
        const exec::Shifted shifted = exec::ShiftArithmetic(value, count, 16);
        const uint16_t result = uint16_t(shifted.value);
        c.SetReg(r, result);
        c.bits = uint16_t((c.bits & AllButConditionCodes) | shifted.flags);
        c.nz = int16_t(result);
        return 0;
    }
};

template <>
struct Instruction<Op::Ashc> {
    // The result goes to the register that the register field names, which may be PC.
    static constexpr Effects effects{.mayLeavePcOdd = true};
    template <unsigned D> [[gnu::always_inline]] static uint16_t Run(Core& c)
    {
        const unsigned r = RegisterField(c);
        const int64_t value = exec::ReadPair(c, r);
        const unsigned count = exec::ReadWordOperand<D>(c) & 0x3F;
        const exec::Shifted shifted = exec::ShiftArithmetic(value, count, 32);
        const uint32_t result = uint32_t(shifted.value);
        exec::WritePair(c, r, result);
        c.bits = uint16_t((c.bits & AllButConditionCodes) | shifted.flags);
        c.nz = SignedNZ(int32_t(result));
        return 0;
    }
};

// R is read after the destination has been resolved, so an autoincrement of R by the
// destination field is seen.
template <>
struct Instruction<Op::Xor> {
    static constexpr Effects effects{.storesDestination = true};
    template <unsigned D> [[gnu::always_inline]] static uint16_t Run(Core& c)
    {
        ModifyOperand<WordWidth, D>(c, DestinationField(c), [](Core& core, unsigned x) {
            const unsigned r = x ^ core.Reg(RegisterField(core));
            SetLogicFlags<WordWidth>(core, r);
            return r;
        });
        return 0;
    }
};
