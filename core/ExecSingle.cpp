// Single-operand instructions: CLR through ASL and their byte forms, SWAB, SXT, the status moves
// MTPS and MFPS, and the condition-code operators. None of them traps.
#include "ExecAlu.h"

namespace {

// PSW := (PSW AND keep) OR vc, then N and Z from r. keep is 0xFFF1 where C survives the
// instruction and 0xFFF0 where vc carries the new C.
template <class W>
void SetFlags(unsigned r, uint16_t keep, uint16_t vc)
{
    PSW = uint16_t((PSW & keep) | vc);
    SetNZ(W::Signed(r));
}

// The shifts and rotates: C is the bit shifted out, then V := N XOR C.
template <class W>
unsigned ShiftResult(unsigned r, bool carry)
{
    r &= W::Mask;
    SetFlags<W>(r, 0xFFF0, carry ? FlagC : 0);
    SetShiftV();
    return r;
}

bool CarrySet() { return (PSW & FlagC) != 0; }

template <class W>
unsigned Complement(unsigned x)
{
    const unsigned r = ~x & W::Mask;
    SetFlags<W>(r, 0xFFF1, FlagC);
    return r;
}

template <class W>
unsigned Increment(unsigned x)
{
    const unsigned r = (x + 1) & W::Mask;
    SetFlags<W>(r, 0xFFF1, r == W::Sign ? FlagV : 0);
    return r;
}

template <class W>
unsigned Decrement(unsigned x)
{
    const unsigned r = (x - 1) & W::Mask;
    SetFlags<W>(r, 0xFFF1, r == W::Sign - 1 ? FlagV : 0);
    return r;
}

template <class W>
unsigned Negate(unsigned x)
{
    const unsigned r = (0 - x) & W::Mask;
    SetFlags<W>(r, 0xFFF0, uint16_t((x == W::Sign ? FlagV : 0) | (r != 0 ? FlagC : 0)));
    return r;
}

template <class W>
unsigned AddCarry(unsigned x)
{
    const unsigned c = CarrySet() ? 1 : 0;
    const unsigned r = (x + c) & W::Mask;
    SetFlags<W>(r, 0xFFF0, uint16_t((c && x == W::Sign - 1 ? FlagV : 0) | (c && x == W::Mask ? FlagC : 0)));
    return r;
}

template <class W>
unsigned SubtractCarry(unsigned x)
{
    const unsigned c = CarrySet() ? 1 : 0;
    const unsigned r = (x - c) & W::Mask;
    SetFlags<W>(r, 0xFFF0, uint16_t((c && x == W::Sign ? FlagV : 0) | (c && x == 0 ? FlagC : 0)));
    return r;
}

template <class W>
unsigned RotateRight(unsigned x)
{
    return ShiftResult<W>((x >> 1) | (CarrySet() ? W::Sign : 0), x & 1);
}

template <class W>
unsigned RotateLeft(unsigned x)
{
    return ShiftResult<W>((x << 1) | (CarrySet() ? 1 : 0), x & W::Sign);
}

template <class W>
unsigned ShiftRight(unsigned x)
{
    return ShiftResult<W>((x >> 1) | (x & W::Sign), x & 1);
}

template <class W>
unsigned ShiftLeft(unsigned x)
{
    return ShiftResult<W>(x << 1, x & W::Sign);
}

template <class W, unsigned (*Operation)(unsigned)>
uint16_t Modify()
{
    SizeMask = W::SizeMask;
    return ModifyDestination<W>(Operation);
}

template <class W>
uint16_t Clear()
{
    SizeMask = W::SizeMask;
    W::Put(DestinationOperand(DestinationField()), 0);
    PSW = uint16_t((PSW & 0xFFF0) | FlagZ);
    return 0;
}

template <class W>
uint16_t Test()
{
    SizeMask = W::SizeMask;
    SetFlags<W>(W::Get(SourceOperand(DestinationField())), 0xFFF0, 0);
    return 0;
}

} // namespace

uint16_t Clr() { return Clear<WordWidth>(); }
uint16_t Com() { return Modify<WordWidth, Complement<WordWidth>>(); }
uint16_t Inc() { return Modify<WordWidth, Increment<WordWidth>>(); }
uint16_t Dec() { return Modify<WordWidth, Decrement<WordWidth>>(); }
uint16_t Neg() { return Modify<WordWidth, Negate<WordWidth>>(); }
uint16_t Adc() { return Modify<WordWidth, AddCarry<WordWidth>>(); }
uint16_t Sbc() { return Modify<WordWidth, SubtractCarry<WordWidth>>(); }
uint16_t Tst() { return Test<WordWidth>(); }
uint16_t Ror() { return Modify<WordWidth, RotateRight<WordWidth>>(); }
uint16_t Rol() { return Modify<WordWidth, RotateLeft<WordWidth>>(); }
uint16_t Asr() { return Modify<WordWidth, ShiftRight<WordWidth>>(); }
uint16_t Asl() { return Modify<WordWidth, ShiftLeft<WordWidth>>(); }

uint16_t Clrb() { return Clear<ByteWidth>(); }
uint16_t Comb() { return Modify<ByteWidth, Complement<ByteWidth>>(); }
uint16_t Incb() { return Modify<ByteWidth, Increment<ByteWidth>>(); }
uint16_t Decb() { return Modify<ByteWidth, Decrement<ByteWidth>>(); }
uint16_t Negb() { return Modify<ByteWidth, Negate<ByteWidth>>(); }
uint16_t Adcb() { return Modify<ByteWidth, AddCarry<ByteWidth>>(); }
uint16_t Sbcb() { return Modify<ByteWidth, SubtractCarry<ByteWidth>>(); }
uint16_t Tstb() { return Test<ByteWidth>(); }
uint16_t Rorb() { return Modify<ByteWidth, RotateRight<ByteWidth>>(); }
uint16_t Rolb() { return Modify<ByteWidth, RotateLeft<ByteWidth>>(); }
uint16_t Asrb() { return Modify<ByteWidth, ShiftRight<ByteWidth>>(); }
uint16_t Aslb() { return Modify<ByteWidth, ShiftLeft<ByteWidth>>(); }

// A word operation whose N and Z describe the new low byte, the old high byte.
uint16_t Swab()
{
    SizeMask = WordWidth::SizeMask;
    return ModifyDestination<WordWidth>([](unsigned x) {
        const unsigned r = ((x >> 8) | (x << 8)) & 0xFFFF;
        SetFlags<ByteWidth>(r & 0xFF, 0xFFF0, 0);
        return r;
    });
}

// Z := NOT N, V cleared; N and C stay.
uint16_t Sxt()
{
    SizeMask = WordWidth::SizeMask;
    const bool negative = (PSW & FlagN) != 0;
    DestinationOperand(DestinationField()).SetWord(negative ? 0xFFFF : 0);
    PSW = uint16_t((PSW & ~(FlagZ | FlagV)) | (negative ? 0 : FlagZ));
    return 0;
}

// The T bit and the high byte (with the HALT-mode bit) cannot be changed by a program.
uint16_t Mtps()
{
    SizeMask = ByteWidth::SizeMask;
    const unsigned b = SourceOperand(DestinationField()).Byte();
    PSW = uint16_t((b & 0xEF) | (PSW & 0xFF10));
    return 0;
}

// The status byte moved as MOVB moves a byte.
uint16_t Mfps()
{
    SizeMask = ByteWidth::SizeMask;
    return MoveByteToDestination(PSW & 0xFF);
}

uint16_t ClearConditionCodes()
{
    PSW &= uint16_t(~(Opcode & 0x000F));
    return 0;
}

uint16_t SetConditionCodes()
{
    PSW |= Opcode & 0x000F;
    return 0;
}
