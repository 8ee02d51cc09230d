// Single-operand instructions: CLR through ASL and their byte forms, SWAB, SXT and the status
// moves MTPS and MFPS, each a template on the operand class D of its destination field
// (Operands.h). None of them traps.
#pragma once

#include "ExecAlu.h"

namespace exec {

// PSW := (PSW AND keep) OR vc, with N and Z from r. keep is 0xFFF1 where C survives the
// instruction and 0xFFF0 where vc carries the new C.
template <class W>
[[gnu::always_inline]] inline void SetFlags(Core& c, unsigned r, uint16_t keep, uint16_t vc)
{
    c.bits = uint16_t((c.bits & keep) | vc);
    c.nz = NZOf<W>(r);
}

// The shifts and rotates: C is the bit shifted out, then V := N XOR C.
template <class W>
[[gnu::always_inline]] inline unsigned ShiftResult(Core& c, unsigned r, bool carry)
{
    r &= W::Mask;
    const uint16_t n = (r & W::Sign) ? 1 : 0;
    const uint16_t out = carry ? 1 : 0;
    c.bits = uint16_t((c.bits & 0xFFF0) | out | ((n ^ out) << 1));
    c.nz = NZOf<W>(r);
    return r;
}

[[gnu::always_inline]] inline unsigned Carry(const Core& c) { return c.bits & FlagC; }

template <class W> struct Complement {
    static unsigned Apply(Core& core, unsigned x)
    {
        const unsigned r = ~x & W::Mask;
        SetFlags<W>(core, r, 0xFFF1, FlagC);
        return r;
    }
};

template <class W> struct Increment {
    static unsigned Apply(Core& core, unsigned x)
    {
        const unsigned r = (x + 1) & W::Mask;
        SetFlags<W>(core, r, 0xFFF1, r == W::Sign ? FlagV : 0);
        return r;
    }
};

template <class W> struct Decrement {
    static unsigned Apply(Core& core, unsigned x)
    {
        const unsigned r = (x - 1) & W::Mask;
        SetFlags<W>(core, r, 0xFFF1, r == W::Sign - 1 ? FlagV : 0);
        return r;
    }
};

template <class W> struct Negate {
    static unsigned Apply(Core& core, unsigned x)
    {
        const unsigned r = (0 - x) & W::Mask;
        SetFlags<W>(core, r, 0xFFF0, uint16_t((x == W::Sign ? FlagV : 0) | (r != 0 ? FlagC : 0)));
        return r;
    }
};

template <class W> struct AddCarry {
    static unsigned Apply(Core& core, unsigned x)
    {
        const unsigned c = Carry(core);
        const unsigned r = (x + c) & W::Mask;
        SetFlags<W>(core, r, 0xFFF0, uint16_t((c && x == W::Sign - 1 ? FlagV : 0) | (c && x == W::Mask ? FlagC : 0)));
        return r;
    }
};

template <class W> struct SubtractCarry {
    static unsigned Apply(Core& core, unsigned x)
    {
        const unsigned c = Carry(core);
        const unsigned r = (x - c) & W::Mask;
        SetFlags<W>(core, r, 0xFFF0, uint16_t((c && x == W::Sign ? FlagV : 0) | (c && x == 0 ? FlagC : 0)));
        return r;
    }
};

template <class W> struct RotateRight {
    static unsigned Apply(Core& core, unsigned x) { return ShiftResult<W>(core, (x >> 1) | (Carry(core) ? W::Sign : 0), x & 1); }
};

template <class W> struct RotateLeft {
    static unsigned Apply(Core& core, unsigned x) { return ShiftResult<W>(core, (x << 1) | Carry(core), x & W::Sign); }
};

template <class W> struct ShiftRight {
    static unsigned Apply(Core& core, unsigned x) { return ShiftResult<W>(core, (x >> 1) | (x & W::Sign), x & 1); }
};

template <class W> struct ShiftLeft {
    static unsigned Apply(Core& core, unsigned x) { return ShiftResult<W>(core, x << 1, x & W::Sign); }
};

// A word operation whose N and Z describe the new low byte, the old high byte.
struct SwapBytes {
    static unsigned Apply(Core& core, unsigned x)
    {
        const unsigned r = ((x >> 8) | (x << 8)) & 0xFFFF;
        SetFlags<ByteWidth>(core, r & 0xFF, 0xFFF0, 0);
        return r;
    }
};

} // namespace exec

// A read-modify-write of the destination by Operation::Apply.
template <class W, class Operation>
struct ModifyOp {
    template <unsigned D> static uint16_t Run(Core& c)
    {
        c.UseMask(W::SizeMask);
        ModifyOperand<W, D>(c, DestinationField(c), [&c](unsigned x) { return Operation::Apply(c, x); });
        return 0;
    }
};

template <class W>
struct ClearOp {
    template <unsigned D> static uint16_t Run(Core& c)
    {
        c.UseMask(W::SizeMask);
        WriteOperand<W, D>(c, DestinationField(c), 0);
        c.bits &= 0xFFF0;
        c.nz = 0;
        return 0;
    }
};

template <class W>
struct TestOp {
    template <unsigned D> static uint16_t Run(Core& c)
    {
        c.UseMask(W::SizeMask);
        exec::SetFlags<W>(c, ReadOperand<W, D>(c, DestinationField(c)), 0xFFF0, 0);
        return 0;
    }
};

// Z := NOT N, V cleared; N and C stay.
struct SxtOp {
    template <unsigned D> static uint16_t Run(Core& c)
    {
        const bool negative = c.N();
        WriteOperand<WordWidth, D>(c, DestinationField(c), negative ? 0xFFFF : 0);
        c.bits &= uint16_t(~FlagV);
        c.nz = negative ? -1 : 0;
        return 0;
    }
};

// The T bit and the high byte (with the HALT-mode bit) cannot be changed by a program.
struct MtpsOp {
    template <unsigned D> static uint16_t Run(Core& c)
    {
        c.UseMask(ByteWidth::SizeMask);
        const unsigned b = ReadOperand<ByteWidth, D>(c, DestinationField(c));
        c.SetPsw(uint16_t((b & 0xEF) | (c.bits & 0xFF10)));
        return 0;
    }
};

// The status byte moved as MOVB moves a byte.
struct MfpsOp {
    template <unsigned D> static uint16_t Run(Core& c)
    {
        c.UseMask(ByteWidth::SizeMask);
        return MoveByteToDestination<D>(c, c.Psw() & 0xFF);
    }
};

// The single-operand instructions by name, for the decode tables and the derived dispatch.
using ClrOp = ClearOp<WordWidth>;
using ComOp = ModifyOp<WordWidth, exec::Complement<WordWidth>>;
using IncOp = ModifyOp<WordWidth, exec::Increment<WordWidth>>;
using DecOp = ModifyOp<WordWidth, exec::Decrement<WordWidth>>;
using NegOp = ModifyOp<WordWidth, exec::Negate<WordWidth>>;
using AdcOp = ModifyOp<WordWidth, exec::AddCarry<WordWidth>>;
using SbcOp = ModifyOp<WordWidth, exec::SubtractCarry<WordWidth>>;
using TstOp = TestOp<WordWidth>;
using RorOp = ModifyOp<WordWidth, exec::RotateRight<WordWidth>>;
using RolOp = ModifyOp<WordWidth, exec::RotateLeft<WordWidth>>;
using AsrOp = ModifyOp<WordWidth, exec::ShiftRight<WordWidth>>;
using AslOp = ModifyOp<WordWidth, exec::ShiftLeft<WordWidth>>;
using ClrbOp = ClearOp<ByteWidth>;
using CombOp = ModifyOp<ByteWidth, exec::Complement<ByteWidth>>;
using IncbOp = ModifyOp<ByteWidth, exec::Increment<ByteWidth>>;
using DecbOp = ModifyOp<ByteWidth, exec::Decrement<ByteWidth>>;
using NegbOp = ModifyOp<ByteWidth, exec::Negate<ByteWidth>>;
using AdcbOp = ModifyOp<ByteWidth, exec::AddCarry<ByteWidth>>;
using SbcbOp = ModifyOp<ByteWidth, exec::SubtractCarry<ByteWidth>>;
using TstbOp = TestOp<ByteWidth>;
using RorbOp = ModifyOp<ByteWidth, exec::RotateRight<ByteWidth>>;
using RolbOp = ModifyOp<ByteWidth, exec::RotateLeft<ByteWidth>>;
using AsrbOp = ModifyOp<ByteWidth, exec::ShiftRight<ByteWidth>>;
using AslbOp = ModifyOp<ByteWidth, exec::ShiftLeft<ByteWidth>>;
using SwabOp = ModifyOp<WordWidth, exec::SwapBytes>;
