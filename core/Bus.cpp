// The rare part of the memory bus (Bus.h).
#include "Bus.h"

// Addresses neither in the RAM nor in the ROM image above the I/O registers.
Cell ReadOtherLocation(uint16_t a)
{
    if (a < IoStart)
        return Cell{Memory + a};
    if (a == KeyboardPortAddress)
        return ReadKeyboardPort();
    if (a == ControlRegisterAddress)
        return ControlRegister;
    return ZeroCell;
}

// Addresses outside the RAM.
Cell WriteOtherLocation(uint16_t a)
{
    if (a >= DisplayRamStart && a < IoStart)
        return Cell{DisplayRam + (a - DisplayRamStart)};
    if (a == WriteOnlyRegisterAddress)
        return WriteOnlyRegister;
    if (a == ControlRegisterAddress)
        return ControlRegister;
    return DiscardCell;
}
