// The rare part of the memory bus (Bus.h).
#include "Bus.h"

// Addresses neither in the RAM nor in the ROM image above the I/O registers.
Cell ReadOtherLocation(uint16_t a)
{
    if (a < IoStart)
        return Cell{Memory + a};
    if (a == 0x0100)
        return ReadKeyboardPort();
    if (a == 0x0104)
        return ControlRegister;
    return ZeroCell;
}

// Addresses outside the RAM.
Cell WriteOtherLocation(uint16_t a)
{
    if (a >= 0x0080 && a < 0x0100)
        return Cell{DisplayRam + (a - 0x0080)};
    if (a == 0x0102)
        return WriteOnlyRegister;
    if (a == 0x0104)
        return ControlRegister;
    return DiscardCell;
}
