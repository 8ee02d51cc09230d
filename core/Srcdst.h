// Operand addressing: a 6-bit field (mode * 8 + register) becomes a register cell or an address in
// EffectiveAddress, with the mode's register side effects.
#pragma once

#include "Bus.h"

using ModeHandler = void (*)();

// Index = mode * 8 + register. Filled completely at build time.
extern const ModeHandler ModeTable[64];

inline void ResolveOperand(unsigned field) { ModeTable[field](); }

inline Cell SourceOperand(unsigned field)
{
    if (field < 8)
        return RegisterCell(field);
    ModeTable[field]();
    return ReadLocation();
}

inline Cell DestinationOperand(unsigned field)
{
    if (field < 8)
        return RegisterCell(field);
    ModeTable[field]();
    return WriteLocation();
}

// Fixed fields used by the cycle and the stack instructions.
constexpr unsigned FieldFetch = 0x17;    // (PC)+
constexpr unsigned FieldPush = 0x26;     // -(SP)
constexpr unsigned FieldPop = 0x16;      // (SP)+
