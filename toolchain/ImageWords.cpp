/*
 * Answers reads of I/O addresses with fixed reset values before looking at the image, and gives 0
 * for bytes the image does not hold.
 */
#include "ImageWords.h"

#include "core/Def.h"
#include "core/Keyboard.h"

uint16_t ImageWords::ReadWord(uint16_t address) const
{
    if (address >= IoStart && address < IoEnd) {
        if (address == KeyboardPortAddress)
            return KeyTable[0]; // no key held
        if (address == ControlRegisterAddress)
            return ControlAfterReset;
        return 0;
    }
    return Word(address);
}

uint8_t ImageWords::Byte(uint32_t address) const
{
    return address >= base && address < End() ? bytes[address - base] : 0;
}
