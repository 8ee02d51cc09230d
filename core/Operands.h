// Operand addressing: a 6-bit field (mode * 8 + register) becomes a register or an address in
// EffectiveAddress, with the mode's register side effects.
//
// ModeTable is the definition of the 64 fields: each field's operand class, the fields that resolve
// alike up to the register number. The handlers are instantiated for the commonest classes
// (DispatchClasses), whose fields are resolved by the code of their class with no table lookup at
// run time; the other fields are resolved through ModeTable by one function out of line.
#pragma once

#include <array>

#include "Core.h"

// In modes 1-5, R0-R5 use the size mask and SP and PC do not, so those modes make two classes each;
// mode 0 makes two, since PC is held apart from R0-R6 while instructions run.
constexpr unsigned ClassRegister = 0;                   // mode 0, R0-R6
constexpr unsigned ClassDeferred = 1;                   // mode 1, (R0)-(R5)
constexpr unsigned ClassAutoIncrement = 2;              // mode 2, (R0)+-(R5)+
constexpr unsigned ClassAutoIncrementDeferred = 3;      // mode 3, @(R0)+-@(R5)+
constexpr unsigned ClassAutoDecrement = 4;              // mode 4, -(R0)--(R5)
constexpr unsigned ClassAutoDecrementDeferred = 5;      // mode 5, @-(R0)-@-(R5)
constexpr unsigned ClassSpPc = 5;                       // added to the five above for SP and PC
constexpr unsigned ClassSpPcDeferred = 6;               // (SP), (PC)
constexpr unsigned ClassPopOrImmediate = 7;             // (SP)+, #n
constexpr unsigned ClassSpPcAutoIncrementDeferred = 8;  // @(SP)+, @#a
constexpr unsigned ClassPush = 9;                       // -(SP), -(PC)
constexpr unsigned ClassSpPcAutoDecrementDeferred = 10; // @-(SP), @-(PC)
constexpr unsigned ClassIndex = 11;                     // mode 6, any register
constexpr unsigned ClassIndexDeferred = 12;             // mode 7, any register
constexpr unsigned ClassRegisterPc = 13;                // mode 0, PC
constexpr unsigned OperandClasses = 14;
static_assert(ClassSpPcDeferred == ClassDeferred + ClassSpPc && ClassPopOrImmediate == ClassAutoIncrement + ClassSpPc &&
              ClassSpPcAutoIncrementDeferred == ClassAutoIncrementDeferred + ClassSpPc &&
              ClassPush == ClassAutoDecrement + ClassSpPc &&
              ClassSpPcAutoDecrementDeferred == ClassAutoDecrementDeferred + ClassSpPc);

// Index = mode * 8 + register.
namespace mode_table {
// Short names, so that the table reads as a picture of the modes.
constexpr uint8_t Rn = ClassRegister, Def = ClassDeferred, Inc = ClassAutoIncrement,
                  IncDef = ClassAutoIncrementDeferred, Dec = ClassAutoDecrement, DecDef = ClassAutoDecrementDeferred,
                  SDef = ClassSpPcDeferred, SInc = ClassPopOrImmediate, SIncDef = ClassSpPcAutoIncrementDeferred,
                  SDec = ClassPush, SDecDef = ClassSpPcAutoDecrementDeferred, Idx = ClassIndex,
                  IdxDef = ClassIndexDeferred, Pc = ClassRegisterPc;
// clang-format off
constexpr uint8_t ModeTable[64] = {
    //  R0      R1      R2      R3      R4      R5      SP       PC
        Rn,     Rn,     Rn,     Rn,     Rn,     Rn,     Rn,      Pc,      // mode 0: Rn
        Def,    Def,    Def,    Def,    Def,    Def,    SDef,    SDef,    // mode 1: (Rn)
        Inc,    Inc,    Inc,    Inc,    Inc,    Inc,    SInc,    SInc,    // mode 2: (Rn)+, #n
        IncDef, IncDef, IncDef, IncDef, IncDef, IncDef, SIncDef, SIncDef, // mode 3: @(Rn)+, @#a
        Dec,    Dec,    Dec,    Dec,    Dec,    Dec,    SDec,    SDec,    // mode 4: -(Rn)
        DecDef, DecDef, DecDef, DecDef, DecDef, DecDef, SDecDef, SDecDef, // mode 5: @-(Rn)
        Idx,    Idx,    Idx,    Idx,    Idx,    Idx,    Idx,     Idx,     // mode 6: X(Rn), a
        IdxDef, IdxDef, IdxDef, IdxDef, IdxDef, IdxDef, IdxDef,  IdxDef,  // mode 7: @X(Rn), @a
};
// clang-format on
} // namespace mode_table
using mode_table::ModeTable;

constexpr unsigned OperandClassOf(unsigned field) { return ModeTable[field & 0x3F]; }
constexpr bool IsRegisterClass(unsigned c) { return c == ClassRegister || c == ClassRegisterPc; }

// The classes that variants may be instantiated for: R0-R6, (Rn), (Rn)+, -(Rn), (SP)+ and #n, X(Rn)
// and a. Every other field (PC in mode 0, the deferred modes, -(SP)) is of ClassAny to them, as is
// every field of these classes that the chosen variants (Dispatch.h) leave to the general code.
constexpr unsigned ClassAny = OperandClasses;
constexpr uint8_t DispatchClasses[] = {ClassRegister, ClassDeferred, ClassAutoIncrement, ClassAutoDecrement,
                                       ClassPopOrImmediate, ClassIndex, ClassAny};
constexpr unsigned DispatchClassCount = sizeof DispatchClasses;

// The position in DispatchClasses of each class, and of the class that each field is dispatched by.
constexpr std::array<uint8_t, OperandClasses + 1> DispatchIndexOfClass = [] {
    std::array<uint8_t, OperandClasses + 1> index{};
    index.fill(DispatchClassCount - 1);
    for (unsigned i = 0; i < DispatchClassCount; ++i)
        index[DispatchClasses[i]] = uint8_t(i);
    return index;
}();

constexpr unsigned DispatchClassIndex(unsigned field) { return DispatchIndexOfClass[OperandClassOf(field)]; }

// The two operand widths. A byte operand is the first byte of its cell, so a byte result stored
// into a register keeps the register's high byte.
struct WordWidth {
    static constexpr bool IsByte = false;
    static constexpr uint16_t SizeMask = WordSizeMask;
    static constexpr unsigned Mask = 0xFFFF;
    static constexpr unsigned Sign = 0x8000;
    static unsigned Get(Cell cell) { return cell.Word(); }
    static void Put(Cell cell, unsigned value) { cell.SetWord(uint16_t(value)); }
    static uint16_t Merge(uint16_t, unsigned value) { return uint16_t(value); }
    static int32_t Signed(unsigned value) { return int16_t(value); }
};

struct ByteWidth {
    static constexpr bool IsByte = true;
    static constexpr uint16_t SizeMask = ByteSizeMask;
    static constexpr unsigned Mask = 0xFF;
    static constexpr unsigned Sign = 0x80;
    static unsigned Get(Cell cell) { return cell.Byte(); }
    static void Put(Cell cell, unsigned value) { cell.SetByte(uint8_t(value)); }
    static uint16_t Merge(uint16_t old, unsigned value) { return uint16_t((old & 0xFF00) | (value & 0xFF)); }
    static int32_t Signed(unsigned value) { return int8_t(value); }
};

// The word after the instruction (or after the previous index word); PC moves past it at once, so
// the register of X(PC) is read after the move.
[[gnu::always_inline]] inline uint16_t FetchIndexWord(Core& c)
{
    const uint16_t pc = c.pc;
    const uint16_t x = c.ReadWord(pc);
    c.pc = uint16_t(pc + 2);
    return x;
}

// Resolves register n in memory class C for the size mask `mask`: sets EffectiveAddress, applies
// the register side effect and returns the address. Registers R0-R5 use the mask: ANDed into an
// address it drops bit 0 of a word address, subtracted from a register it steps by 2 (word) or 1
// (byte). SP and PC never do: they step by 2 and their value is used as an address as it stands, so
// a byte push keeps the stack aligned and an odd SP or PC reaches an odd address. In the index
// modes all eight registers behave alike.
template <unsigned C>
[[gnu::always_inline]] inline uint16_t ResolveClass(Core& c, unsigned n, uint16_t mask)
{
    static_assert(!IsRegisterClass(C) && C < OperandClasses);
    uint16_t address;
    if constexpr (C == ClassDeferred) { // (Rn)
        address = c.r[n] & mask;
    } else if constexpr (C == ClassAutoIncrement) { // (Rn)+
        const uint16_t v = c.r[n];
        c.r[n] = uint16_t(v - mask);
        address = v & mask;
    } else if constexpr (C == ClassAutoIncrementDeferred) { // @(Rn)+
        const uint16_t v = c.r[n];
        c.r[n] = uint16_t(v + 2);
        address = c.ReadWord(v & 0xFFFE) & mask;
    } else if constexpr (C == ClassAutoDecrement) { // -(Rn)
        const uint16_t v = uint16_t(c.r[n] + mask);
        c.r[n] = v;
        address = v & mask;
    } else if constexpr (C == ClassAutoDecrementDeferred) { // @-(Rn)
        const uint16_t v = uint16_t(c.r[n] - 2);
        c.r[n] = v;
        address = c.ReadWord(v & 0xFFFE) & mask;
    } else if constexpr (C == ClassSpPcDeferred) { // (SP), (PC)
        address = c.Reg(n);
    } else if constexpr (C == ClassPopOrImmediate) { // (SP)+, #n
        const uint16_t v = c.Reg(n);
        c.SetReg(n, uint16_t(v + 2));
        address = v;
    } else if constexpr (C == ClassSpPcAutoIncrementDeferred) { // @(SP)+, @#a
        const uint16_t v = c.Reg(n);
        c.SetReg(n, uint16_t(v + 2));
        address = c.ReadWord(v) & mask;
    } else if constexpr (C == ClassPush) { // -(SP), -(PC)
        const uint16_t v = uint16_t(c.Reg(n) - 2);
        c.SetReg(n, v);
        address = v;
    } else if constexpr (C == ClassSpPcAutoDecrementDeferred) { // @-(SP), @-(PC)
        const uint16_t v = uint16_t(c.Reg(n) - 2);
        c.SetReg(n, v);
        address = c.ReadWord(v) & mask;
    } else if constexpr (C == ClassIndex) { // X(Rn), a
        const uint16_t x = FetchIndexWord(c);
        address = uint16_t(x + c.Reg(n)) & mask;
    } else {
        static_assert(C == ClassIndexDeferred); // @X(Rn), @a
        const uint16_t x = FetchIndexWord(c);
        address = c.ReadWord(uint16_t(x + c.Reg(n)) & 0xFFFE) & mask;
    }
    EffectiveAddress = address;
    return address;
}

// Resolution of a memory field of any class through ModeTable, out of line: it takes the state
// that a resolution reads and changes by value, so that the run's state never leaves its registers.
struct Resolved {
    uint16_t address;
    uint16_t pc;
};
[[gnu::noinline]] Resolved ResolveOutOfLine(unsigned field, uint16_t mask, uint16_t* registers, uint16_t pc);

// Resolves a memory field of dispatch class C. Callers test IsRegisterField first; the register
// class only compiles here, it never gets here.
template <unsigned C>
[[gnu::always_inline]] inline uint16_t Resolve(Core& c, unsigned field, uint16_t mask)
{
    if constexpr (IsRegisterClass(C)) {
        return 0;
    } else if constexpr (C == ClassAny) {
        const Resolved resolved = ResolveOutOfLine(field, mask, c.r, c.pc);
        c.pc = resolved.pc;
        EffectiveAddress = resolved.address;
        return resolved.address;
    } else {
        return ResolveClass<C>(c, field & 7, mask);
    }
}

// Whether a field of dispatch class C names a register: of ClassAny only PC does.
template <unsigned C>
[[gnu::always_inline]] inline bool IsRegisterField(unsigned field)
{
    if constexpr (C == ClassAny)
        return (field & 0x3F) == 7;
    else
        return IsRegisterClass(C);
}

// The stack's own fields.
[[gnu::always_inline]] inline uint16_t ResolvePush(Core& c) { return ResolveClass<ClassPush>(c, 6, WordWidth::SizeMask); }
[[gnu::always_inline]] inline uint16_t Pop(Core& c)
{
    return c.Read(ResolveClass<ClassPopOrImmediate>(c, 6, WordWidth::SizeMask)).Word();
}

// The register that a register field names (IsRegisterField), read and written.
template <unsigned C>
[[gnu::always_inline]] inline uint16_t RegisterOperand(const Core& c, unsigned field)
{
    if constexpr (C == ClassRegister)
        return c.r[field & 7];
    else
        return c.pc;
}

template <class W, unsigned C>
[[gnu::always_inline]] inline void PutRegisterOperand(Core& c, unsigned field, unsigned value)
{
    if constexpr (C == ClassRegister)
        c.r[field & 7] = W::Merge(c.r[field & 7], value);
    else
        c.pc = W::Merge(c.pc, value);
}

// Reads the operand of a field of dispatch class C at width W (the caller has set SizeMask to
// W::SizeMask).
template <class W, unsigned C>
[[gnu::always_inline]] inline unsigned ReadOperand(Core& c, unsigned field)
{
    if (IsRegisterField<C>(field))
        return RegisterOperand<C>(c, field) & W::Mask;
    return W::Get(c.Read(Resolve<C>(c, field, W::SizeMask)));
}

// Stores value into the operand of a field of dispatch class C at width W.
template <class W, unsigned C>
[[gnu::always_inline]] inline void WriteOperand(Core& c, unsigned field, unsigned value)
{
    if (IsRegisterField<C>(field))
        PutRegisterOperand<W, C>(c, field, value);
    else
        W::Put(c.Write(Resolve<C>(c, field, W::SizeMask)), value);
}

// Reads the operand and stores operation(c, x) back. The operation takes the state as an argument
// rather than capturing it: a closure holding the state's address, were it inlined late, would keep
// the whole state in memory instead of host registers. A memory operand is written through the
// write decode of the address that the read used, so the addressing mode runs once; reads and
// writes of one address may reach different storage (ROM reads, discarded writes).
template <class W, unsigned C, class Operation>
[[gnu::always_inline]] inline void ModifyOperand(Core& c, unsigned field, Operation operation)
{
    if (IsRegisterField<C>(field)) {
        PutRegisterOperand<W, C>(c, field, operation(c, RegisterOperand<C>(c, field) & W::Mask));
    } else {
        const uint16_t address = Resolve<C>(c, field, W::SizeMask);
        const unsigned x = W::Get(c.Read(address));
        W::Put(c.Write(address), operation(c, x));
    }
}

// The field of the instruction fetch, whose addressing the run does inline.
constexpr unsigned FieldFetch = 0x17; // (PC)+
