// The LCD's twelve character cells read back as text through the demo firmware's own font, for
// the tests that run the firmware on the core alone and for those that run it in the main window.
#pragma once

#include <cstdint>
#include <string>

#include "core/Def.h"

namespace firmware {

constexpr int CellCount = 12;
constexpr uint16_t FontPointerAddress = 0x0020; // the firmware keeps its font's address here
constexpr int GlyphBytes = 7;
constexpr int GlyphCount = 0x81; // 20-7E, C0-DF, A8, the box

// The character (code page 1251) of glyph g in the order the firmware keeps its font, '\x02' for
// the box.
inline char GlyphCode(int g)
{
    if (g < 0x5F)
        return char(0x20 + g);
    if (g < 0x7F)
        return char(0xC0 + g - 0x5F);
    return g == 0x7F ? char(0xA8) : '\x02';
}

// The character whose glyph a cell shows, '\x01' for dots that are no glyph. Where two characters
// share a glyph (Latin and Cyrillic A) the first in the font wins.
inline char CellChar(int cell)
{
    const uint16_t font = uint16_t(Memory[FontPointerAddress] | Memory[FontPointerAddress + 1] << 8);
    for (int g = 0; g < GlyphCount; ++g) {
        bool same = true;
        for (int row = 0; row < GlyphBytes && same; ++row)
            same = (DisplayRam[8 * cell + 1 + row] & 0x1F) == Memory[font + GlyphBytes * g + row];
        if (same)
            return GlyphCode(g);
    }
    return '\x01';
}

inline std::string Text()
{
    std::string text;
    for (int cell = 0; cell < CellCount; ++cell)
        text += CellChar(cell);
    return text;
}

} // namespace firmware
