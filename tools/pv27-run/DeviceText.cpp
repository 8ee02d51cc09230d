/*
 * Renders the device's display and state as text. LcdText decodes one display frame and prints its
 * dots, digits, indicators and cursor from that same frame, passing each digit code through
 * SegmentCharacter; StateJson puts the run's counters ahead of the machine state.
 */
#include "DeviceText.h"

#include <cstdint>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "core/DisplayMap.h"
#include "display/DisplayModel.h"
#include "Vectors.h"

using namespace DisplayMap;

// Only an exact match counts: 0x06 (bits 1 and 2) gives '1', while 0x86 has bit 7 set as well and
// gives '?'.
char SegmentCharacter(unsigned code)
{
    struct Glyph {
        uint8_t Code;
        char Character;
    };
    // Bit 0 = a (top) .. bit 6 = g (middle).
    // clang-format off
    static constexpr Glyph Glyphs[] = {
        {0x00, ' '}, {0x3F, '0'}, {0x06, '1'}, {0x5B, '2'}, {0x4F, '3'}, {0x66, '4'}, {0x6D, '5'},
        {0x7D, '6'}, {0x07, '7'}, {0x7F, '8'}, {0x6F, '9'}, {0x40, '-'}, {0x77, 'A'}, {0x7C, 'b'},
        {0x39, 'C'}, {0x5E, 'd'}, {0x79, 'E'}, {0x71, 'F'}, {0x76, 'H'}, {0x38, 'L'}, {0x73, 'P'},
    };
    // clang-format on
    for (const Glyph& glyph : Glyphs)
        if (glyph.Code == code)
            return glyph.Character;
    return '?';
}

std::string LcdText()
{
    // Phase 0: the rows as the display memory holds them; the cursor is named on its own line.
    const DisplayFrame frame = DecodeDisplay(0);
    // Text is built line by line, so the row loop is outermost and crosses every cell. Bit 0 is
    // the leftmost dot: a row value of 5 starts "#.#".
    std::string text;
    for (int row = 0; row < RowsPerCell; ++row) {
        for (int cell = 0; cell < CellCount; ++cell) {
            if (cell > 0)
                text += ' ';
            for (int dot = 0; dot < DotsPerRow; ++dot)
                text += (frame.Rows[cell][row] >> dot) & 1 ? '#' : '.';
        }
        text += '\n';
    }

    // Raw codes are kept beside the characters because different unknown patterns all show as '?'.
    // Each entry, such as " 0x3F", takes six bytes with its terminator.
    std::string digits, codes;
    char code[8];
    for (const uint8_t c : frame.Digits) {
        digits += SegmentCharacter(c);
        std::snprintf(code, sizeof code, " 0x%02X", c);
        codes += code;
    }
    text += "digits: [" + digits + "] codes" + codes + "\n";

    text += "indicators:";
    for (int i = 0; i < IndicatorCount; ++i)
        if (frame.Indicators[i])
            text += std::string(" ") + Indicators[i].Name;
    text += "\n";

    // A negative cell means the frame has no cursor.
    if (frame.Cursor.Cell < 0)
        text += "cursor: none\n";
    else
        text += "cursor: cell " + std::to_string(frame.Cursor.Cell) +
                (frame.Cursor.Underline ? " underline\n" : " block\n");
    return text;
}

std::string StateJson(long long ticks, long long halts, long long traps)
{
    // The ordered type keeps insertion order, so the three counters come first in the output.
    nlohmann::ordered_json state;
    state["ticks"] = ticks;
    state["halts"] = halts;
    state["traps"] = traps;
    PutFinalState(state);
    return state.dump() + "\n";
}
