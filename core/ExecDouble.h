// Two-operand instructions: MOV, CMP, BIT, BIC, BIS, ADD, SUB and the byte forms, each a template
// on the operand classes of its source (S) and destination (D) field. ExecDouble.cpp instantiates
// them with ClassAny for the decode tables; the derived dispatch instantiates every pair of
// classes. None of them traps. The source field is resolved completely before the destination.
#pragma once

#include <type_traits>

#include "ExecAlu.h"

namespace exec {

// C is the carry or borrow out of the sign bit, V signed overflow. Both come from the host's own
// add and subtract with overflow checks, which compile to the host's carry and overflow flags.
template <class W>
using Unsigned = std::conditional_t<W::Mask == 0xFFFF, uint16_t, uint8_t>;
template <class W>
using Signed = std::conditional_t<W::Mask == 0xFFFF, int16_t, int8_t>;

template <class W>
[[gnu::always_inline]] inline void SetArithmeticFlags(unsigned r, bool carry, bool overflow)
{
    PSW = uint16_t((PSW & 0xFFF0) | (carry ? FlagC : 0) | (overflow ? FlagV : 0) | NZBits<W>(r));
}

[[gnu::always_inline]] inline unsigned AddWithFlags(unsigned src, unsigned dst)
{
    uint16_t r;
    int16_t ignored;
    const bool carry = __builtin_add_overflow(uint16_t(dst), uint16_t(src), &r);
    const bool overflow = __builtin_add_overflow(int16_t(dst), int16_t(src), &ignored);
    SetArithmeticFlags<WordWidth>(r, carry, overflow);
    return r;
}

// minuend - subtrahend
template <class W>
[[gnu::always_inline]] inline unsigned SubtractWithFlags(unsigned m, unsigned s)
{
    Unsigned<W> r;
    Signed<W> ignored;
    const bool borrow = __builtin_sub_overflow(Unsigned<W>(m), Unsigned<W>(s), &r);
    const bool overflow = __builtin_sub_overflow(Signed<W>(m), Signed<W>(s), &ignored);
    SetArithmeticFlags<W>(r, borrow, overflow);
    return r;
}

template <class W, unsigned S>
[[gnu::always_inline]] inline unsigned ReadSource()
{
    SizeMask = W::SizeMask;
    return W::Get(SourceOperandOf<S>(SourceField(), W::SizeMask));
}

template <class W, unsigned D>
[[gnu::always_inline]] inline unsigned ReadDestination()
{
    return W::Get(SourceOperandOf<D>(DestinationField(), W::SizeMask));
}

} // namespace exec

struct MovOp {
    template <unsigned S, unsigned D> static uint16_t Run()
    {
        const unsigned src = exec::ReadSource<WordWidth, S>();
        DestinationOperandOf<D>(DestinationField(), WordWidth::SizeMask).SetWord(uint16_t(src));
        SetLogicFlags<WordWidth>(src);
        return 0;
    }
};

struct MovbOp {
    template <unsigned S, unsigned D> static uint16_t Run()
    {
        return MoveByteToDestination<D>(exec::ReadSource<ByteWidth, S>());
    }
};

// CMP subtracts the destination from the source, unlike SUB.
template <class W>
struct CompareOp {
    template <unsigned S, unsigned D> static uint16_t Run()
    {
        const unsigned src = exec::ReadSource<W, S>();
        exec::SubtractWithFlags<W>(src, exec::ReadDestination<W, D>());
        return 0;
    }
};

template <class W>
struct BitTestOp {
    template <unsigned S, unsigned D> static uint16_t Run()
    {
        const unsigned src = exec::ReadSource<W, S>();
        SetLogicFlags<W>(src & exec::ReadDestination<W, D>());
        return 0;
    }
};

template <class W>
struct BitClearOp {
    template <unsigned S, unsigned D> static uint16_t Run()
    {
        const unsigned src = exec::ReadSource<W, S>();
        return ModifyDestination<W, D>([src](unsigned dst) {
            const unsigned r = dst & ~src & W::Mask;
            SetLogicFlags<W>(r);
            return r;
        });
    }
};

template <class W>
struct BitSetOp {
    template <unsigned S, unsigned D> static uint16_t Run()
    {
        const unsigned src = exec::ReadSource<W, S>();
        return ModifyDestination<W, D>([src](unsigned dst) {
            const unsigned r = dst | src;
            SetLogicFlags<W>(r);
            return r;
        });
    }
};

struct AddOp {
    template <unsigned S, unsigned D> static uint16_t Run()
    {
        const unsigned src = exec::ReadSource<WordWidth, S>();
        return ModifyDestination<WordWidth, D>([src](unsigned dst) { return exec::AddWithFlags(src, dst); });
    }
};

struct SubOp {
    template <unsigned S, unsigned D> static uint16_t Run()
    {
        const unsigned src = exec::ReadSource<WordWidth, S>();
        return ModifyDestination<WordWidth, D>(
            [src](unsigned dst) { return exec::SubtractWithFlags<WordWidth>(dst, src); });
    }
};
