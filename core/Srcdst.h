// Operand addressing: a 6-bit field (mode * 8 + register) becomes a register cell or an address in
// EffectiveAddress, with the mode's register side effects.
#pragma once

#include "Bus.h"

// Sets EffectiveAddress (0 for a register operand) and returns it.
using ModeHandler = uint16_t (*)();

// Index = mode * 8 + register. Filled completely at build time.
extern const ModeHandler ModeTable[64];

inline void ResolveOperand(unsigned field) { ModeTable[field](); }

[[gnu::always_inline]] inline Cell SourceOperand(unsigned field)
{
    if (field < 8)
        return RegisterCell(field);
    return ReadLocationAt(ModeTable[field]());
}

[[gnu::always_inline]] inline Cell DestinationOperand(unsigned field)
{
    if (field < 8)
        return RegisterCell(field);
    return WriteLocationAt(ModeTable[field]());
}

// The instruction fetch: addressing mode 2 on PC, exactly as ModeTable[FieldFetch] resolves it
// (EffectiveAddress = PC, PC += 2, never aligned), then the read; Opcode is the word read.
[[gnu::always_inline]] inline void FetchInstructionWord()
{
    const uint16_t address = PC.Word();
    EffectiveAddress = address;
    const Cell cell = ReadLocationAt(address); // reads no register, so it may come before the move
    PC.SetWord(uint16_t(address + 2));
    Opcode = cell.Word();
}

// Fixed fields used by the cycle and the stack instructions.
constexpr unsigned FieldFetch = 0x17;    // (PC)+
constexpr unsigned FieldPush = 0x26;     // -(SP)
constexpr unsigned FieldPop = 0x16;      // (SP)+
