/*
 * Maps an address to a pointer to its bytes, in the order ROM, RAM, I/O registers, zero cell, and
 * both peeks read through that pointer. The keyboard word is built in the caller's scratch, which
 * must outlive the pointer.
 */
#include "MachinePeek.h"

#include "core/Bus.h"

namespace {

// The bytes of the cell that a read of address sees; the keyboard port is computed into scratch.
const uint8_t* CellBytes(uint16_t address, uint8_t (&scratch)[2])
{
    // ROM addresses in the eight-byte block of IoStart fall through to the register tests below.
    if (IsRomAddress(address) ? (address >> 3) != (IoStart >> 3) : address <= RamTop)
        return Memory + address;
    if (address < IoStart)
        return Memory + address;
    if (address == KeyboardPortAddress) {
        // An index outside 1 to KeyCount - 1 adds no bits.
        auto pattern = [](int32_t key) { return (key > 0 && key < KeyCount) ? KeyTable[key] : uint16_t(0); };
        const uint16_t word = pattern(KeyIndex1) | pattern(KeyIndex2);
        scratch[0] = uint8_t(word);
        scratch[1] = uint8_t(word >> 8);
        return scratch;
    }
    if (address == ControlRegisterAddress)
        return ControlRegisterBytes;
    return ZeroCellBytes;
}

} // namespace

uint8_t PeekByte(uint16_t address)
{
    uint8_t scratch[2];
    return CellBytes(address, scratch)[0];
}

uint16_t PeekWord(uint16_t address)
{
    uint8_t scratch[2];
    const uint8_t* p = CellBytes(address, scratch);
    return uint16_t(p[0] | p[1] << 8);
}
