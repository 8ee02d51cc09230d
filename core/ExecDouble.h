// Two-operand instructions: MOV, CMP, BIT, BIC, BIS, ADD, SUB and the byte forms, each a template
// on the operand classes of its source (S) and destination (D) field. ExecDouble.cpp instantiates
// them with ClassAny for the decode tables; the derived dispatch instantiates every pair of
// classes. None of them traps. The source field is resolved completely before the destination.
#pragma once

#include "ExecAlu.h"

namespace exec {

// C is the top bit of the carry or borrow vector (the carry or borrow out of the sign bit) and V
// is set when the carries out of the top two bits differ (signed overflow).
template <class W>
[[gnu::always_inline]] inline void SetArithmeticFlags(unsigned r, unsigned vector)
{
    const uint16_t c = (vector & W::Sign) ? FlagC : 0;
    const uint16_t v = ((vector ^ (vector << 1)) & W::Sign) ? FlagV : 0;
    PSW = uint16_t((PSW & 0xFFF0) | c | v | NZBits<W>(r));
}

[[gnu::always_inline]] inline unsigned AddWithFlags(unsigned src, unsigned dst)
{
    const unsigned r = (dst + src) & WordWidth::Mask;
    SetArithmeticFlags<WordWidth>(r, (src & dst) | ((src | dst) & ~r));
    return r;
}

// minuend - subtrahend
template <class W>
[[gnu::always_inline]] inline unsigned SubtractWithFlags(unsigned m, unsigned s)
{
    const unsigned r = (m - s) & W::Mask;
    SetArithmeticFlags<W>(r, (s & r) | ((s | r) & ~m));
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

// MOVB into a register fills the whole register with the sign-extended byte; into memory it
// stores one byte.
struct MovbOp {
    template <unsigned S, unsigned D> static uint16_t Run()
    {
        const unsigned src = exec::ReadSource<ByteWidth, S>();
        const unsigned field = DestinationField();
        if (IsRegisterOperand<D>(field))
            RegisterCell(field).SetWord(uint16_t(ByteWidth::Signed(src)));
        else
            WriteLocationAt(ResolveOperandOf<D>(field, ByteWidth::SizeMask)).SetByte(uint8_t(src));
        SetLogicFlags<ByteWidth>(src);
        return 0;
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
