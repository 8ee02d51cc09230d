// The memory bus: the read and write decode of EffectiveAddress. The decode is forced inline: it
// runs for every fetch and operand, and a call around it costs more than the decode itself.
#pragma once

#include "Def.h"
#include "Keyboard.h"

inline bool IsRamAddress(uint16_t address) { return address >= RomEnd && address <= RamTop; }
inline bool IsRomAddress(uint16_t address) { return address < RomEnd; }

// The rare rest of the two decodes below, out of line (Bus.cpp): the I/O registers, the display
// memory and what answers nothing. The processor's run (Core.h) uses them too.
[[gnu::noinline]] Cell ReadOtherLocation(uint16_t a);
[[gnu::noinline]] Cell WriteOtherLocation(uint16_t a);

// The cell that a read of address sees. Its only side effect is the recomputation of the keyboard
// port. The display memory at 0x80-0xFF is write-only: reads there see the ROM image.
[[gnu::always_inline]] inline Cell ReadLocationAt(uint16_t a)
{
    static_assert(IoEnd - IoStart == 8 && IoStart % 8 == 0, "the I/O registers are one aligned block of 8");
    // The ROM image and the RAM, less the eight I/O addresses 0x100-0x107: tested first and with
    // as few comparisons as possible, since every instruction fetch comes through here. Split on
    // the ROM end first, each side needs one more test (the I/O addresses lie below it, RamTop
    // above it), where testing a <= RamTop first made the compiler form max(RamTop, RomEnd - 1).
    if (IsRomAddress(a) ? (a >> 3) != (IoStart >> 3) : a <= RamTop)
        return Cell{Memory + a};
    return ReadOtherLocation(a);
}

// The cell that a read of EffectiveAddress sees.
inline Cell ReadLocation() { return ReadLocationAt(EffectiveAddress); }

// The word a read of address sees, with address left in EffectiveAddress as every access leaves it.
[[gnu::always_inline]] inline uint16_t ReadWordAt(uint16_t address)
{
    EffectiveAddress = address;
    return ReadLocationAt(address).Word();
}

// The cell that a write to address changes; the caller stores through it.
[[gnu::always_inline]] inline Cell WriteLocationAt(uint16_t a)
{
    if (IsRamAddress(a))
        return Cell{Memory + a};
    return WriteOtherLocation(a);
}

// The cell that a write to EffectiveAddress changes.
inline Cell WriteLocation() { return WriteLocationAt(EffectiveAddress); }
