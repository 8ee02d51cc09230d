// The LCD's character row as text, for the page's screen-reader line: each cell's dots compared with
// the glyphs of a font. The firmware's own font where it publishes one (the address of its glyphs
// in the word at 0x0020, as ours does), else our firmware's font; a cell that matches no glyph
// reads as '?'.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace LcdText {

// A font as our firmware lays it out: seven bytes a glyph (rows top to bottom, bit 0 the leftmost
// dot), for 0x20..0x7E, then 0xC0..0xDF (А..Я), then 0xA8 (Ё), then the box drawn for any other code.
constexpr int GlyphRows = 7;
constexpr int GlyphCount = 95 + 32 + 1 + 1;
constexpr int FontBytes = GlyphCount * GlyphRows;
// Where the firmware publishes the address of its font.
constexpr uint16_t FontPointer = 0x0020;

// The font a ROM image publishes: the glyphs at the address in the word at FontPointer, when they
// lie in the image and look like a font (space blank; the digits and Latin capitals drawn and all
// different). Empty when the image publishes none.
std::span<const uint8_t> PublishedFont(std::span<const uint8_t> rom);

// The twelve cells of displayRam read through font (empty: every drawn cell reads '?'), as UTF-8,
// without the blanks at either end.
std::string Read(std::span<const uint8_t> displayRam, std::span<const uint8_t> font);

} // namespace LcdText
