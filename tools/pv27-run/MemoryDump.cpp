#include "MemoryDump.h"

#include <cstdio>

#include "core/Bus.h"

std::string DumpText(uint16_t address, uint32_t length)
{
    std::string text;
    char piece[8];
    for (uint32_t offset = 0; offset < length; ++offset) {
        const uint32_t at = address + offset;
        if (offset % DumpBytesPerLine == 0) {
            std::snprintf(piece, sizeof piece, "%04X:", unsigned(at));
            text += piece;
        }
        // Through the bus by words, as the processor reads; the read of a word changes nothing.
        const uint16_t word = ReadLocationAt(uint16_t(at & 0xFFFE)).Word();
        std::snprintf(piece, sizeof piece, " %02X", unsigned((at & 1) ? word >> 8 : word & 0xFF));
        text += piece;
        if (offset % DumpBytesPerLine == DumpBytesPerLine - 1 || offset + 1 == length)
            text += '\n';
    }
    return text;
}
