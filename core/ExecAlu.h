// What the arithmetic handlers share: the two operand widths and the read-modify-write of a
// destination. One template then serves a word instruction and its byte form.
#pragma once

#include "Exec.h"

struct WordWidth {
    static constexpr uint16_t SizeMask = 0xFFFE;
    static constexpr unsigned Mask = 0xFFFF;
    static constexpr unsigned Sign = 0x8000;
    static unsigned Get(Cell cell) { return cell.Word(); }
    static void Put(Cell cell, unsigned value) { cell.SetWord(uint16_t(value)); }
    static int32_t Signed(unsigned value) { return int16_t(value); }
};

// A byte operand is the first byte of its cell, so a byte result stored into a register keeps the
// register's high byte.
struct ByteWidth {
    static constexpr uint16_t SizeMask = 0xFFFF;
    static constexpr unsigned Mask = 0xFF;
    static constexpr unsigned Sign = 0x80;
    static unsigned Get(Cell cell) { return cell.Byte(); }
    static void Put(Cell cell, unsigned value) { cell.SetByte(uint8_t(value)); }
    static int32_t Signed(unsigned value) { return int8_t(value); }
};

// N and Z from r, V cleared, C kept: the flags of every move and logical operation.
template <class W>
inline void SetLogicFlags(unsigned r)
{
    PSW &= 0xFFF1;
    SetNZ(W::Signed(r));
}

// MOVB and MFPS: into a register the byte is sign-extended over the whole register, into memory
// one byte is stored; the flags as for every move.
inline uint16_t MoveByteToDestination(unsigned b)
{
    const unsigned field = DestinationField();
    if (DestinationIsRegister()) {
        RegisterCell(field).SetWord(uint16_t(ByteWidth::Signed(b)));
    } else {
        ResolveOperand(field);
        WriteLocation().SetByte(uint8_t(b));
    }
    SetLogicFlags<ByteWidth>(b);
    return 0;
}

// Reads the destination field through SourceOperand and stores operation(x) back. A memory
// destination is written through the write decode of the address that the read used, so the
// addressing mode runs once; reads and writes of one address may reach different storage (ROM
// reads, discarded writes). A register destination is written through the same register cell.
// The caller has set SizeMask.
template <class W, class Operation>
inline uint16_t ModifyDestination(Operation operation)
{
    const unsigned field = DestinationField();
    if (field < 8) {
        const Cell cell = RegisterCell(field);
        W::Put(cell, operation(W::Get(cell)));
        return 0;
    }
    const uint16_t address = ModeTable[field]();
    const unsigned x = W::Get(ReadLocationAt(address));
    W::Put(WriteLocationAt(address), operation(x));
    return 0;
}
