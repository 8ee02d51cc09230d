// The memory bus: the read and write decode of EffectiveAddress.
#pragma once

#include "Def.h"
#include "Keyboard.h"

inline bool IsRamAddress(uint16_t address) { return address >= RomEnd && address <= RamTop; }
inline bool IsRomAddress(uint16_t address) { return address < RomEnd; }

// The cell that a read of EffectiveAddress sees. Its only side effect is the recomputation of the
// keyboard port. The display memory at 0x80-0xFF is write-only: reads there see the ROM image.
inline Cell ReadLocation()
{
    const uint16_t a = EffectiveAddress;
    if (IsRamAddress(a) || a < 0x0100 || (a >= 0x0108 && a < RomEnd))
        return Cell{Memory + a};
    if (a == 0x0100)
        return ReadKeyboardPort();
    if (a == 0x0104)
        return ControlRegister;
    return ZeroCell;
}

// The cell that a write to EffectiveAddress changes; the caller stores through it.
inline Cell WriteLocation()
{
    const uint16_t a = EffectiveAddress;
    if (IsRamAddress(a))
        return Cell{Memory + a};
    if (a >= 0x0080 && a < 0x0100)
        return Cell{DisplayRam + (a - 0x0080)};
    if (a == 0x0102)
        return WriteOnlyRegister;
    if (a == 0x0104)
        return ControlRegister;
    return DiscardCell;
}
