// Operand addressing: a 6-bit field (mode * 8 + register) becomes a register cell or an address in
// EffectiveAddress, with the mode's register side effects.
//
// ModeTable is the definition of the 64 fields. Its slots and the operand classes below run the
// same code (ResolveClass): a handler that the derived dispatch (Dispatch.h) specialises on an
// operand class resolves the field exactly as ModeTable's slot would, without the indirect call.
#pragma once

#include "Bus.h"

// Sets EffectiveAddress (0 for a register operand) and returns it.
using ModeHandler = uint16_t (*)();

// Index = mode * 8 + register. Filled completely at build time.
extern const ModeHandler ModeTable[64];

// Operand classes: the fields that resolve alike up to the register number. In modes 1-5, R0-R5
// use SizeMask and SP and PC do not, so those modes make two classes each.
constexpr unsigned ClassRegister = 0;       // mode 0
constexpr unsigned ClassSpPc = 5;           // added to modes 1-5 for SP and PC: classes 6-10
constexpr unsigned ClassIndex = 11;         // mode 6, any register
constexpr unsigned ClassIndexDeferred = 12; // mode 7, any register
constexpr unsigned OperandClasses = 13;
constexpr unsigned ClassAny = 13; // not specialised: resolved through ModeTable

constexpr unsigned OperandClassOf(unsigned field)
{
    const unsigned mode = (field >> 3) & 7;
    if (mode == 0 || mode >= 6)
        return mode == 0 ? ClassRegister : mode + ClassSpPc;
    return (field & 7) >= 6 ? mode + ClassSpPc : mode;
}

namespace operand {

[[gnu::always_inline]] inline uint16_t RegisterValue(unsigned n) { return RegisterCell(n).Word(); }
[[gnu::always_inline]] inline void SetRegister(unsigned n, uint16_t value) { RegisterCell(n).SetWord(value); }

// Every resolution leaves the address in EffectiveAddress and also returns it, so that the operand
// access that follows need not read it back.
[[gnu::always_inline]] inline uint16_t SetAddress(uint16_t address)
{
    EffectiveAddress = address;
    return address;
}

// The word after the instruction (or after the previous index word); PC moves past it at once, so
// the register of X(PC) is read after the move.
[[gnu::always_inline]] inline uint16_t FetchIndexWord()
{
    const uint16_t pc = PC.Word();
    const uint16_t x = ReadWordAt(pc);
    PC.SetWord(uint16_t(pc + 2));
    return x;
}

} // namespace operand

// Resolves register n in operand class C (not ClassRegister) for the size mask `mask`: sets
// EffectiveAddress, applies the register side effect and returns the address. Registers R0-R5 use
// the mask: ANDed into an address it drops bit 0 of a word address, subtracted from a register it
// steps by 2 (word) or 1 (byte). SP and PC never do: they step by 2 and their value is used as an
// address as it stands, so a byte push keeps the stack aligned and an odd SP or PC reaches an odd
// address. In the index modes all eight registers behave alike.
template <unsigned C>
[[gnu::always_inline]] inline uint16_t ResolveClass(unsigned n, uint16_t mask)
{
    using namespace operand;
    static_assert(C != ClassRegister && C < OperandClasses);
    if constexpr (C == 1) { // (Rn)
        return SetAddress(RegisterValue(n) & mask);
    } else if constexpr (C == 2) { // (Rn)+
        const uint16_t r = RegisterValue(n);
        SetRegister(n, uint16_t(r - mask));
        return SetAddress(r & mask);
    } else if constexpr (C == 3) { // @(Rn)+
        const uint16_t r = RegisterValue(n);
        SetRegister(n, uint16_t(r + 2));
        return SetAddress(ReadWordAt(r & 0xFFFE) & mask);
    } else if constexpr (C == 4) { // -(Rn)
        const uint16_t r = uint16_t(RegisterValue(n) + mask);
        SetRegister(n, r);
        return SetAddress(r & mask);
    } else if constexpr (C == 5) { // @-(Rn)
        const uint16_t r = uint16_t(RegisterValue(n) - 2);
        SetRegister(n, r);
        return SetAddress(ReadWordAt(r & 0xFFFE) & mask);
    } else if constexpr (C == 1 + ClassSpPc) { // (SP), (PC)
        return SetAddress(RegisterValue(n));
    } else if constexpr (C == 2 + ClassSpPc) { // (SP)+, #n
        const uint16_t r = RegisterValue(n);
        SetRegister(n, uint16_t(r + 2));
        return SetAddress(r);
    } else if constexpr (C == 3 + ClassSpPc) { // @(SP)+, @#a
        const uint16_t r = RegisterValue(n);
        SetRegister(n, uint16_t(r + 2));
        return SetAddress(ReadWordAt(r) & mask);
    } else if constexpr (C == 4 + ClassSpPc) { // -(SP), -(PC)
        const uint16_t r = uint16_t(RegisterValue(n) - 2);
        SetRegister(n, r);
        return SetAddress(r);
    } else if constexpr (C == 5 + ClassSpPc) { // @-(SP), @-(PC)
        const uint16_t r = uint16_t(RegisterValue(n) - 2);
        SetRegister(n, r);
        return SetAddress(ReadWordAt(r) & mask);
    } else if constexpr (C == ClassIndex) { // X(Rn), a
        const uint16_t x = FetchIndexWord();
        return SetAddress(uint16_t(x + RegisterValue(n)) & mask);
    } else { // @X(Rn), @a
        const uint16_t x = FetchIndexWord();
        return SetAddress(ReadWordAt(uint16_t(x + RegisterValue(n)) & 0xFFFE) & mask);
    }
}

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

// The same three for a field known to be of class C; ClassAny goes through ModeTable as above.
// `mask` is the SizeMask that the handler has set.
template <unsigned C>
[[gnu::always_inline]] inline uint16_t ResolveOperandOf(unsigned field, uint16_t mask)
{
    if constexpr (C == ClassAny)
        return ModeTable[field]();
    else if constexpr (C == ClassRegister)
        return operand::SetAddress(0);
    else
        return ResolveClass<C>(field & 7, mask);
}

template <unsigned C>
[[gnu::always_inline]] inline Cell SourceOperandOf(unsigned field, uint16_t mask)
{
    if constexpr (C == ClassAny)
        return SourceOperand(field);
    else if constexpr (C == ClassRegister)
        return RegisterCell(field);
    else
        return ReadLocationAt(ResolveClass<C>(field & 7, mask));
}

template <unsigned C>
[[gnu::always_inline]] inline Cell DestinationOperandOf(unsigned field, uint16_t mask)
{
    if constexpr (C == ClassAny)
        return DestinationOperand(field);
    else if constexpr (C == ClassRegister)
        return RegisterCell(field);
    else
        return WriteLocationAt(ResolveClass<C>(field & 7, mask));
}

// Whether a field of class C names a register; ClassAny decides on the field itself.
template <unsigned C>
[[gnu::always_inline]] inline bool IsRegisterOperand(unsigned field)
{
    if constexpr (C == ClassAny)
        return field < 8;
    else
        return C == ClassRegister;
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
constexpr unsigned FieldFetch = 0x17; // (PC)+
constexpr unsigned FieldPush = 0x26;  // -(SP)
constexpr unsigned FieldPop = 0x16;   // (SP)+
