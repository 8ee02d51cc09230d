// Two-operand instructions: MOV, CMP, BIT, BIC, BIS, ADD, SUB and the byte forms, each one
// definition (Instruction<Op>, Exec.h) whose code is a template on the operand classes of its
// source (S) and destination (D) field. None of them traps. The source field is resolved completely
// before the destination.
#pragma once

#include <type_traits>

#include "ExecAlu.h"

namespace exec {

// C is the carry or borrow out of the sign bit, V signed overflow. Both come from the host's own
// add and subtract with overflow checks, which compile to the host's carry and overflow flags.
template <class W>
using Unsigned = std::conditional_t<W::Mask == 0xFFFF, uint16_t, uint8_t>;
// Each is picked by the width's mask: 0xFFFF gives the 16-bit type, anything else the 8-bit one.
// The overflow builtins judge by the type of the result they are given, so these types put the
// carry and overflow tests at the operand's own sign bit.
template <class W>
using Signed = std::conditional_t<W::Mask == 0xFFFF, int16_t, int8_t>;

// Replaces all four condition codes. C and V are kept as bits in c.bits, while N and Z are held as
// the sign-extended result in c.nz.
template <class W>
[[gnu::always_inline]] inline void SetArithmeticFlags(Core& c, unsigned r, bool carry, bool overflow)
{
    c.bits = uint16_t((c.bits & AllButConditionCodes) | (carry ? FlagC : 0) | (overflow ? FlagV : 0));
    c.nz = NZOf<W>(r);
}

[[gnu::always_inline]] inline unsigned AddWithFlags(Core& c, unsigned src, unsigned dst)
{
    uint16_t r;
    int16_t ignored;
    // The unsigned addition gives the result and the carry: 0xFFFF + 1 gives r = 0 with C set and
    // V clear.
    const bool carry = __builtin_add_overflow(uint16_t(dst), uint16_t(src), &r);
    // The same bits added as signed numbers, for V alone; the sum would be the same bit pattern as
    // r, so it is dropped. 0x7FFF + 1 gives 0x8000 with V set and C clear.
    const bool overflow = __builtin_add_overflow(int16_t(dst), int16_t(src), &ignored);
    SetArithmeticFlags<WordWidth>(c, r, carry, overflow);
    return r;
}

// minuend - subtrahend
template <class W>
[[gnu::always_inline]] inline unsigned SubtractWithFlags(Core& c, unsigned m, unsigned s)
{
    Unsigned<W> r;
    Signed<W> ignored;
    // A borrow means m is below s as unsigned numbers. For bytes, 0x80 - 0x01 gives 0x7F with no
    // borrow, but V is set because -128 - 1 does not fit.
    const bool borrow = __builtin_sub_overflow(Unsigned<W>(m), Unsigned<W>(s), &r);
    const bool overflow = __builtin_sub_overflow(Signed<W>(m), Signed<W>(s), &ignored);
    SetArithmeticFlags<W>(c, r, borrow, overflow);
    return r;
}

// Must run before the destination is touched: it sets the size mask for the whole instruction, and
// ReadDestination relies on that without setting it again.
template <class W, unsigned S>
[[gnu::always_inline]] inline unsigned ReadSource(Core& c)
{
    c.UseMask(W::SizeMask);
    return ReadOperand<W, S>(c, SourceField(c));
}

template <class W, unsigned D>
[[gnu::always_inline]] inline unsigned ReadDestination(Core& c)
{
    return ReadOperand<W, D>(c, DestinationField(c));
}

} // namespace exec

template <>
struct Instruction<Op::Mov> {
    static constexpr Effects effects{.storesDestination = true};
    template <unsigned S, unsigned D> [[gnu::always_inline]] static uint16_t Run(Core& c)
    {
        const unsigned src = exec::ReadSource<WordWidth, S>(c);
        // The old destination is not read. In MOV (R1)+,(R1) the store goes through R1 as the
        // source has already advanced it.
        WriteOperand<WordWidth, D>(c, DestinationField(c), src);
        SetLogicFlags<WordWidth>(c, src);
        return 0;
    }
};

template <>
struct Instruction<Op::Movb> {
    static constexpr Effects effects{.storesDestination = true, .leavesByteMask = true};
    template <unsigned S, unsigned D> [[gnu::always_inline]] static uint16_t Run(Core& c)
    {
        // The source read is an argument, so it is complete before the destination is worked on. A
        // byte of 0x80 moved into a register leaves 0xFF80 there.
        return MoveByteToDestination<D>(c, exec::ReadSource<ByteWidth, S>(c));
    }
};

// CMP subtracts the destination from the source, unlike SUB.
template <class W>
struct CompareOp {
    // No store is declared, because the difference is dropped and just the flags remain.
    static constexpr Effects effects{.leavesByteMask = W::IsByte};
    template <unsigned S, unsigned D> [[gnu::always_inline]] static uint16_t Run(Core& c)
    {
        const unsigned src = exec::ReadSource<W, S>(c);
        // Comparing source 2 with destination 3 computes 2 - 3 = 0xFFFF for words, setting N and
        // C, so BLT and BCS would both branch.
        exec::SubtractWithFlags<W>(c, src, exec::ReadDestination<W, D>(c));
        return 0;
    }
};

template <class W>
struct BitTestOp {
    static constexpr Effects effects{.leavesByteMask = W::IsByte};
    template <unsigned S, unsigned D> [[gnu::always_inline]] static uint16_t Run(Core& c)
    {
        // A statement of its own, because C++ does not fix which operand of & is evaluated first.
        const unsigned src = exec::ReadSource<W, S>(c);
        SetLogicFlags<W>(c, src & exec::ReadDestination<W, D>(c));
        return 0;
    }
};

template <class W>
struct BitClearOp {
    static constexpr Effects effects{.storesDestination = true, .leavesByteMask = W::IsByte};
    template <unsigned S, unsigned D> [[gnu::always_inline]] static uint16_t Run(Core& c)
    {
        const unsigned src = exec::ReadSource<W, S>(c);
        // The function receives the old destination value and returns the new one, setting the
        // flags on the way. With source 0x0F and destination 0x3C the result is 0x30.
        ModifyOperand<W, D>(c, DestinationField(c), [src](Core& core, unsigned dst) {
            const unsigned r = dst & ~src & W::Mask;
            SetLogicFlags<W>(core, r);
            return r;
        });
        return 0;
    }
};

template <class W>
struct BitSetOp {
    static constexpr Effects effects{.storesDestination = true, .leavesByteMask = W::IsByte};
    template <unsigned S, unsigned D> [[gnu::always_inline]] static uint16_t Run(Core& c)
    {
        const unsigned src = exec::ReadSource<W, S>(c);
        ModifyOperand<W, D>(c, DestinationField(c), [src](Core& core, unsigned dst) {
            const unsigned r = dst | src;
            SetLogicFlags<W>(core, r);
            return r;
        });
        return 0;
    }
};

template <>
struct Instruction<Op::Add> {
    static constexpr Effects effects{.storesDestination = true};
    template <unsigned S, unsigned D> [[gnu::always_inline]] static uint16_t Run(Core& c)
    {
        const unsigned src = exec::ReadSource<WordWidth, S>(c);
        ModifyOperand<WordWidth, D>(c, DestinationField(c), [src](Core& core, unsigned dst) { return exec::AddWithFlags(core, src, dst); });
        return 0;
    }
};

template <>
struct Instruction<Op::Sub> {
    static constexpr Effects effects{.storesDestination = true};
    template <unsigned S, unsigned D> [[gnu::always_inline]] static uint16_t Run(Core& c)
    {
        const unsigned src = exec::ReadSource<WordWidth, S>(c);
        // The destination is the minuend here: subtracting source 1 from destination 0 leaves
        // 0xFFFF with N and C set.
        ModifyOperand<WordWidth, D>(c, DestinationField(c),
                                    [src](Core& core, unsigned dst) { return exec::SubtractWithFlags<WordWidth>(core, dst, src); });
        return 0;
    }
};

// clang-format off
template <> struct Instruction<Op::Cmp> : CompareOp<WordWidth> {};
// Word and byte forms inherit one body; the width argument settles the operand size, the flags and
// whether the byte mask is left behind.
template <> struct Instruction<Op::Bit> : BitTestOp<WordWidth> {};
template <> struct Instruction<Op::Bic> : BitClearOp<WordWidth> {};
template <> struct Instruction<Op::Bis> : BitSetOp<WordWidth> {};
template <> struct Instruction<Op::Cmpb> : CompareOp<ByteWidth> {};
template <> struct Instruction<Op::Bitb> : BitTestOp<ByteWidth> {};
template <> struct Instruction<Op::Bicb> : BitClearOp<ByteWidth> {};
template <> struct Instruction<Op::Bisb> : BitSetOp<ByteWidth> {};
// clang-format on
