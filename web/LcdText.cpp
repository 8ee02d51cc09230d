#include "LcdText.h"

#include "core/DisplayMap.h"

#include <algorithm>
#include <cstring>

namespace LcdText {

namespace {

// The Unicode character of glyph n of the font (none for the box).
char32_t CharacterOf(int n)
{
    if (n < 95)
        return char32_t(0x20 + n);
    if (n < 127)
        return char32_t(0x410 + (n - 95)); // А..Я
    return n == 127 ? U'\u0401' : U'?';    // Ё, and the box stands for a code it cannot show
}

void AppendUtf8(std::string& text, char32_t c)
{
    if (c < 0x80) {
        text += char(c);
    } else {
        text += char(0xC0 | (c >> 6));
        text += char(0x80 | (c & 0x3F));
    }
}

bool Blank(const uint8_t* glyph)
{
    return std::all_of(glyph, glyph + GlyphRows, [](uint8_t r) { return r == 0; });
}

} // namespace

std::span<const uint8_t> PublishedFont(std::span<const uint8_t> rom)
{
    if (rom.size() < FontPointer + 2u)
        return {};
    const size_t at = rom[FontPointer] | rom[FontPointer + 1] << 8;
    if (at < FontPointer + 2u || at + FontBytes > rom.size())
        return {};
    const std::span<const uint8_t> font = rom.subspan(at, FontBytes);
    if (!Blank(font.data()) || std::any_of(font.begin(), font.end(), [](uint8_t r) { return r & ~DisplayMap::RowDots; }))
        return {};
    // The glyphs every font has: 0..9 (0x30..0x39) and A..Z (0x41..0x5A), drawn and told apart.
    std::string seen;
    for (const auto& [first, last] : {std::pair{0x30, 0x39}, std::pair{0x41, 0x5A}}) {
        for (int c = first; c <= last; ++c) {
            const uint8_t* glyph = font.data() + (c - 0x20) * GlyphRows;
            const std::string rows(glyph, glyph + GlyphRows);
            if (Blank(glyph) || seen.find(rows) != std::string::npos)
                return {};
            seen += rows;
        }
    }
    return font;
}

namespace {

// A cell's character, and the Cyrillic letter drawn the same where there is one (A and А).
struct Reading {
    char32_t Character = U' ', Cyrillic = 0;
};

Reading ReadCell(std::span<const uint8_t> displayRam, std::span<const uint8_t> font, int cell)
{
    uint8_t rows[GlyphRows];
    for (int r = 0; r < GlyphRows; ++r) {
        const size_t at = size_t(DisplayMap::CellRowByte(cell, r + 1));
        rows[r] = at < displayRam.size() ? displayRam[at] & DisplayMap::RowDots : 0;
    }
    if (Blank(rows))
        return {};
    Reading reading{U'?'};
    for (int n = 0; n + 1 < GlyphCount && size_t(n + 1) * GlyphRows <= font.size(); ++n) {
        if (std::memcmp(font.data() + n * GlyphRows, rows, GlyphRows) != 0)
            continue;
        if (reading.Character == U'?')
            reading.Character = CharacterOf(n);
        else if (n >= 95)
            reading.Cyrillic = CharacterOf(n);
    }
    return reading;
}

bool IsCyrillic(char32_t c) { return c >= 0x400; }

} // namespace

std::string Read(std::span<const uint8_t> displayRam, std::span<const uint8_t> font)
{
    Reading cells[DisplayMap::CellCount];
    for (int cell = 0; cell < DisplayMap::CellCount; ++cell)
        cells[cell] = ReadCell(displayRam, font, cell);
    // A letter drawn alike in both alphabets is Cyrillic in a word with a letter only Cyrillic has.
    for (int from = 0; from < DisplayMap::CellCount;) {
        int to = from;
        bool cyrillic = false;
        for (; to < DisplayMap::CellCount && cells[to].Character != U' '; ++to)
            cyrillic = cyrillic || IsCyrillic(cells[to].Character);
        for (int cell = from; cyrillic && cell < to; ++cell)
            if (cells[cell].Cyrillic)
                cells[cell].Character = cells[cell].Cyrillic;
        from = to + 1;
    }
    std::string text;
    size_t end = 0; // after the last cell that is not blank
    for (const Reading& cell : cells) {
        if (text.empty() && cell.Character == U' ')
            continue;
        AppendUtf8(text, cell.Character);
        if (cell.Character != U' ')
            end = text.size();
    }
    text.resize(end);
    return text;
}

} // namespace LcdText
