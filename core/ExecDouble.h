// Two-operand instructions: MOV, CMP, BIT, BIC, BIS, ADD, SUB and the byte forms, each a template
// on the operand classes of its source (S) and destination (D) field. None of them traps. The source field is resolved completely before the destination.
#pragma once

#include "ExecAlu.h"

namespace exec {

// C is the carry or borrow out of the sign bit, V signed overflow: the run keeps the operands and
// the sum for them (Core.h), a byte's moved up to bits 8-15.
[[gnu::always_inline]] inline unsigned AddWithFlags(Core& c, unsigned src, unsigned dst)
{
    const uint32_t r = uint32_t(dst) + src;
    c.cvA = dst;
    c.cvB = src;
    c.cvR = r;
    c.nz = int16_t(r);
    return r & 0xFFFF;
}

// minuend - subtrahend
template <class W>
[[gnu::always_inline]] inline unsigned SubtractWithFlags(Core& c, unsigned m, unsigned s)
{
    constexpr unsigned up = W::Mask == 0xFF ? 8 : 0;
    const uint32_t r = (uint32_t(m) << up) - (uint32_t(s) << up);
    c.cvA = m << up;
    c.cvB = ~(s << up);
    c.cvR = r;
    c.nz = NZOf<W>(r >> up);
    return (r >> up) & W::Mask;
}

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

struct MovOp {
    template <unsigned S, unsigned D> static uint16_t Run(Core& c)
    {
        const unsigned src = exec::ReadSource<WordWidth, S>(c);
        WriteOperand<WordWidth, D>(c, DestinationField(c), src);
        SetLogicFlags<WordWidth>(c, src);
        return 0;
    }
};

struct MovbOp {
    template <unsigned S, unsigned D> static uint16_t Run(Core& c)
    {
        return MoveByteToDestination<D>(c, exec::ReadSource<ByteWidth, S>(c));
    }
};

// CMP subtracts the destination from the source, unlike SUB.
template <class W>
struct CompareOp {
    template <unsigned S, unsigned D> static uint16_t Run(Core& c)
    {
        const unsigned src = exec::ReadSource<W, S>(c);
        exec::SubtractWithFlags<W>(c, src, exec::ReadDestination<W, D>(c));
        return 0;
    }
};

template <class W>
struct BitTestOp {
    template <unsigned S, unsigned D> static uint16_t Run(Core& c)
    {
        const unsigned src = exec::ReadSource<W, S>(c);
        SetLogicFlags<W>(c, src & exec::ReadDestination<W, D>(c));
        return 0;
    }
};

template <class W>
struct BitClearOp {
    template <unsigned S, unsigned D> static uint16_t Run(Core& c)
    {
        const unsigned src = exec::ReadSource<W, S>(c);
        ModifyOperand<W, D>(c, DestinationField(c), [&c, src](unsigned dst) {
            const unsigned r = dst & ~src & W::Mask;
            SetLogicFlags<W>(c, r);
            return r;
        });
        return 0;
    }
};

template <class W>
struct BitSetOp {
    template <unsigned S, unsigned D> static uint16_t Run(Core& c)
    {
        const unsigned src = exec::ReadSource<W, S>(c);
        ModifyOperand<W, D>(c, DestinationField(c), [&c, src](unsigned dst) {
            const unsigned r = dst | src;
            SetLogicFlags<W>(c, r);
            return r;
        });
        return 0;
    }
};

struct AddOp {
    template <unsigned S, unsigned D> static uint16_t Run(Core& c)
    {
        const unsigned src = exec::ReadSource<WordWidth, S>(c);
        ModifyOperand<WordWidth, D>(c, DestinationField(c), [&c, src](unsigned dst) { return exec::AddWithFlags(c, src, dst); });
        return 0;
    }
};

struct SubOp {
    template <unsigned S, unsigned D> static uint16_t Run(Core& c)
    {
        const unsigned src = exec::ReadSource<WordWidth, S>(c);
        ModifyOperand<WordWidth, D>(c, DestinationField(c),
                                    [&c, src](unsigned dst) { return exec::SubtractWithFlags<WordWidth>(c, dst, src); });
        return 0;
    }
};
