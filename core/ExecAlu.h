// What the arithmetic handlers share beyond Exec.h: the byte move into a register or memory.
#pragma once

#include "Exec.h"

// MOVB and MFPS: into a register the byte is sign-extended over the whole register, into memory
// one byte is stored; the flags as for every move. D is the destination's operand class.
template <unsigned D>
[[gnu::always_inline]] inline uint16_t MoveByteToDestination(Core& c, unsigned b)
{
    const unsigned field = DestinationField(c);
    if (IsRegisterField<D>(field))
        PutRegisterOperand<WordWidth, D>(c, field, uint16_t(ByteWidth::Signed(b)));
    else
        WriteOperand<ByteWidth, D>(c, field, b);
    SetLogicFlags<ByteWidth>(c, b);
    return 0;
}
