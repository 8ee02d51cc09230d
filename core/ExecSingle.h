// Single-operand instructions: CLR through ASL and their byte forms, SWAB, SXT and the status moves
// MTPS and MFPS, each one definition (Instruction<Op>, Exec.h) whose code is a template on the
// operand class D of its destination field (Operands.h). None of them traps.
#pragma once

#include "ExecAlu.h"

namespace exec {

// PSW := (PSW AND keep) OR vc, with N and Z from r. keep is AllButNZV where C survives the
// instruction and AllButConditionCodes where vc carries the new C.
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
    c.bits = uint16_t((c.bits & AllButConditionCodes) | out | ((n ^ out) << 1));
    c.nz = NZOf<W>(r);
    return r;
}

[[gnu::always_inline]] inline unsigned Carry(const Core& c) { return c.bits & FlagC; }

template <class W> struct Complement {
    static unsigned Apply(Core& core, unsigned x)
    {
        const unsigned r = ~x & W::Mask;
        SetFlags<W>(core, r, AllButNZV, FlagC);
        return r;
    }
};

template <class W> struct Increment {
    static unsigned Apply(Core& core, unsigned x)
    {
        const unsigned r = (x + 1) & W::Mask;
        SetFlags<W>(core, r, AllButNZV, r == W::Sign ? FlagV : 0);
        return r;
    }
};

template <class W> struct Decrement {
    static unsigned Apply(Core& core, unsigned x)
    {
        const unsigned r = (x - 1) & W::Mask;
        SetFlags<W>(core, r, AllButNZV, r == W::Sign - 1 ? FlagV : 0);
        return r;
    }
};

template <class W> struct Negate {
    static unsigned Apply(Core& core, unsigned x)
    {
        const unsigned r = (0 - x) & W::Mask;
        SetFlags<W>(core, r, AllButConditionCodes, uint16_t((x == W::Sign ? FlagV : 0) | (r != 0 ? FlagC : 0)));
        return r;
    }
};

template <class W> struct AddCarry {
    static unsigned Apply(Core& core, unsigned x)
    {
        const unsigned c = Carry(core);
        const unsigned r = (x + c) & W::Mask;
        SetFlags<W>(core, r, AllButConditionCodes, uint16_t((c && x == W::Sign - 1 ? FlagV : 0) | (c && x == W::Mask ? FlagC : 0)));
        return r;
    }
};

template <class W> struct SubtractCarry {
    static unsigned Apply(Core& core, unsigned x)
    {
        const unsigned c = Carry(core);
        const unsigned r = (x - c) & W::Mask;
        SetFlags<W>(core, r, AllButConditionCodes, uint16_t((c && x == W::Sign ? FlagV : 0) | (c && x == 0 ? FlagC : 0)));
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
        SetFlags<ByteWidth>(core, r & 0xFF, AllButConditionCodes, 0);
        return r;
    }
};

} // namespace exec

// A read-modify-write of the destination by Operation::Apply.
template <class W, class Operation>
struct ModifyOp {
    static constexpr Effects effects{.storesDestination = true, .leavesByteMask = W::IsByte};
    template <unsigned D> [[gnu::always_inline]] static uint16_t Run(Core& c)
    {
        c.UseMask(W::SizeMask);
        ModifyOperand<W, D>(c, DestinationField(c), [](Core& core, unsigned x) { return Operation::Apply(core, x); });
        return 0;
    }
};

template <class W>
struct ClearOp {
    static constexpr Effects effects{.storesDestination = true, .leavesByteMask = W::IsByte};
    template <unsigned D> [[gnu::always_inline]] static uint16_t Run(Core& c)
    {
        c.UseMask(W::SizeMask);
        WriteOperand<W, D>(c, DestinationField(c), 0);
        c.bits &= AllButConditionCodes;
        c.nz = 0;
        return 0;
    }
};

template <class W>
struct TestOp {
    static constexpr Effects effects{.leavesByteMask = W::IsByte};
    template <unsigned D> [[gnu::always_inline]] static uint16_t Run(Core& c)
    {
        c.UseMask(W::SizeMask);
        exec::SetFlags<W>(c, ReadOperand<W, D>(c, DestinationField(c)), AllButConditionCodes, 0);
        return 0;
    }
};

// Z := NOT N, V cleared; N and C stay.
template <>
struct Instruction<Op::Sxt> {
    static constexpr Effects effects{.storesDestination = true};
    template <unsigned D> [[gnu::always_inline]] static uint16_t Run(Core& c)
    {
        const bool negative = c.N();
        WriteOperand<WordWidth, D>(c, DestinationField(c), negative ? 0xFFFF : 0);
        c.bits &= uint16_t(~FlagV);
        c.nz = negative ? -1 : 0;
        return 0;
    }
};

// The T bit and the high byte (with the HALT-mode bit) cannot be changed by a program.
template <>
struct Instruction<Op::Mtps> {
    // Loads the condition codes and the priority bits of PSW, never T.
    static constexpr Effects effects{.leavesByteMask = true};
    template <unsigned D> [[gnu::always_inline]] static uint16_t Run(Core& c)
    {
        c.UseMask(ByteWidth::SizeMask);
        const unsigned b = ReadOperand<ByteWidth, D>(c, DestinationField(c));
        c.SetPsw(uint16_t((b & 0xEF) | (c.bits & 0xFF10)));
        return 0;
    }
};

// The status byte moved as MOVB moves a byte.
template <>
struct Instruction<Op::Mfps> {
    static constexpr Effects effects{.storesDestination = true, .leavesByteMask = true};
    template <unsigned D> [[gnu::always_inline]] static uint16_t Run(Core& c)
    {
        c.UseMask(ByteWidth::SizeMask);
        return MoveByteToDestination<D>(c, c.Psw() & 0xFF);
    }
};

// The instructions of the shared templates above.
// clang-format off
template <> struct Instruction<Op::Clr> : ClearOp<WordWidth> {};
template <> struct Instruction<Op::Com> : ModifyOp<WordWidth, exec::Complement<WordWidth>> {};
template <> struct Instruction<Op::Inc> : ModifyOp<WordWidth, exec::Increment<WordWidth>> {};
template <> struct Instruction<Op::Dec> : ModifyOp<WordWidth, exec::Decrement<WordWidth>> {};
template <> struct Instruction<Op::Neg> : ModifyOp<WordWidth, exec::Negate<WordWidth>> {};
template <> struct Instruction<Op::Adc> : ModifyOp<WordWidth, exec::AddCarry<WordWidth>> {};
template <> struct Instruction<Op::Sbc> : ModifyOp<WordWidth, exec::SubtractCarry<WordWidth>> {};
template <> struct Instruction<Op::Tst> : TestOp<WordWidth> {};
template <> struct Instruction<Op::Ror> : ModifyOp<WordWidth, exec::RotateRight<WordWidth>> {};
template <> struct Instruction<Op::Rol> : ModifyOp<WordWidth, exec::RotateLeft<WordWidth>> {};
template <> struct Instruction<Op::Asr> : ModifyOp<WordWidth, exec::ShiftRight<WordWidth>> {};
template <> struct Instruction<Op::Asl> : ModifyOp<WordWidth, exec::ShiftLeft<WordWidth>> {};
template <> struct Instruction<Op::Clrb> : ClearOp<ByteWidth> {};
template <> struct Instruction<Op::Comb> : ModifyOp<ByteWidth, exec::Complement<ByteWidth>> {};
template <> struct Instruction<Op::Incb> : ModifyOp<ByteWidth, exec::Increment<ByteWidth>> {};
template <> struct Instruction<Op::Decb> : ModifyOp<ByteWidth, exec::Decrement<ByteWidth>> {};
template <> struct Instruction<Op::Negb> : ModifyOp<ByteWidth, exec::Negate<ByteWidth>> {};
template <> struct Instruction<Op::Adcb> : ModifyOp<ByteWidth, exec::AddCarry<ByteWidth>> {};
template <> struct Instruction<Op::Sbcb> : ModifyOp<ByteWidth, exec::SubtractCarry<ByteWidth>> {};
template <> struct Instruction<Op::Tstb> : TestOp<ByteWidth> {};
template <> struct Instruction<Op::Rorb> : ModifyOp<ByteWidth, exec::RotateRight<ByteWidth>> {};
template <> struct Instruction<Op::Rolb> : ModifyOp<ByteWidth, exec::RotateLeft<ByteWidth>> {};
template <> struct Instruction<Op::Asrb> : ModifyOp<ByteWidth, exec::ShiftRight<ByteWidth>> {};
template <> struct Instruction<Op::Aslb> : ModifyOp<ByteWidth, exec::ShiftLeft<ByteWidth>> {};
template <> struct Instruction<Op::Swab> : ModifyOp<WordWidth, exec::SwapBytes> {};
// clang-format on
