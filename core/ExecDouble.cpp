// Two-operand instructions: MOV, CMP, BIT, BIC, BIS, ADD, SUB and the byte forms. None of them
// traps. The source field is resolved completely before the destination field.
#include "ExecAlu.h"

namespace {

// The helpers below are forced inline: each is a handful of host instructions, fewer than the call,
// register saves and return that an out-of-line copy shared by several handlers costs.

// C is the top bit of the carry or borrow vector (the carry or borrow out of the sign bit) and V
// is set when the carries out of the top two bits differ (signed overflow).
template <class W>
[[gnu::always_inline]] inline void SetArithmeticFlags(unsigned r, unsigned vector)
{
    PSW &= 0xFFF0;
    if (vector & W::Sign)
        PSW |= FlagC;
    if ((vector ^ (vector << 1)) & W::Sign)
        PSW |= FlagV;
    SetNZ(W::Signed(r));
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

template <class W>
[[gnu::always_inline]] inline unsigned ReadSource()
{
    SizeMask = W::SizeMask;
    return W::Get(SourceOperand(SourceField()));
}

// CMP subtracts the destination from the source, unlike SUB.
template <class W>
uint16_t Compare()
{
    const unsigned src = ReadSource<W>();
    SubtractWithFlags<W>(src, W::Get(SourceOperand(DestinationField())));
    return 0;
}

template <class W>
uint16_t BitTest()
{
    const unsigned src = ReadSource<W>();
    SetLogicFlags<W>(src & W::Get(SourceOperand(DestinationField())));
    return 0;
}

template <class W>
uint16_t BitClear()
{
    const unsigned src = ReadSource<W>();
    return ModifyDestination<W>([src](unsigned dst) {
        const unsigned r = dst & ~src & W::Mask;
        SetLogicFlags<W>(r);
        return r;
    });
}

template <class W>
uint16_t BitSet()
{
    const unsigned src = ReadSource<W>();
    return ModifyDestination<W>([src](unsigned dst) {
        const unsigned r = dst | src;
        SetLogicFlags<W>(r);
        return r;
    });
}

} // namespace

uint16_t Mov()
{
    const unsigned src = ReadSource<WordWidth>();
    DestinationOperand(DestinationField()).SetWord(uint16_t(src));
    SetLogicFlags<WordWidth>(src);
    return 0;
}

uint16_t Movb() { return MoveByteToDestination(ReadSource<ByteWidth>()); }

uint16_t Cmp() { return Compare<WordWidth>(); }
uint16_t Cmpb() { return Compare<ByteWidth>(); }
uint16_t Bit() { return BitTest<WordWidth>(); }
uint16_t Bitb() { return BitTest<ByteWidth>(); }
uint16_t Bic() { return BitClear<WordWidth>(); }
uint16_t Bicb() { return BitClear<ByteWidth>(); }
uint16_t Bis() { return BitSet<WordWidth>(); }
uint16_t Bisb() { return BitSet<ByteWidth>(); }

uint16_t Add()
{
    const unsigned src = ReadSource<WordWidth>();
    return ModifyDestination<WordWidth>([src](unsigned dst) { return AddWithFlags(src, dst); });
}

uint16_t Sub()
{
    const unsigned src = ReadSource<WordWidth>();
    return ModifyDestination<WordWidth>([src](unsigned dst) { return SubtractWithFlags<WordWidth>(dst, src); });
}
