#include "DeviceText.h"

#include <cstdint>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "core/Def.h"
#include "core/DisplayMap.h"
#include "display/DisplayModel.h"

using namespace DisplayMap;

char SegmentCharacter(unsigned code)
{
    struct Glyph {
        uint8_t Code;
        char Character;
    };
    // Bit 0 = a (top) .. bit 6 = g (middle).
    static constexpr Glyph Glyphs[] = {
        {0x00, ' '}, {0x3F, '0'}, {0x06, '1'}, {0x5B, '2'}, {0x4F, '3'}, {0x66, '4'}, {0x6D, '5'},
        {0x7D, '6'}, {0x07, '7'}, {0x7F, '8'}, {0x6F, '9'}, {0x40, '-'}, {0x77, 'A'}, {0x7C, 'b'},
        {0x39, 'C'}, {0x5E, 'd'}, {0x79, 'E'}, {0x71, 'F'}, {0x76, 'H'}, {0x38, 'L'}, {0x73, 'P'},
    };
    for (const Glyph& glyph : Glyphs)
        if (glyph.Code == code)
            return glyph.Character;
    return '?';
}

std::string LcdText()
{
    std::string text;
    for (int row = 1; row <= RowsPerCell; ++row) {
        for (int cell = 0; cell < CellCount; ++cell) {
            if (cell > 0)
                text += ' ';
            const uint8_t dots = DisplayRam[CellRowByte(cell, row)];
            for (int bit = 0; bit < 5; ++bit)
                text += (dots >> bit) & 1 ? '#' : '.';
        }
        text += '\n';
    }

    std::string digits, codes;
    char code[8];
    for (int d = 0; d < DigitCount; ++d) {
        const unsigned c = SegmentCode(d);
        digits += SegmentCharacter(c);
        std::snprintf(code, sizeof code, " 0x%02X", c);
        codes += code;
    }
    text += "digits: [" + digits + "] codes" + codes + "\n";

    text += "indicators:";
    for (const Indicator& indicator : Indicators)
        if (DisplayRam[indicator.Byte] & indicator.Mask)
            text += std::string(" ") + indicator.Name;
    text += "\n";

    const CursorPlace cursor = CursorOf();
    if (cursor.Cell < 0)
        text += "cursor: none\n";
    else
        text += "cursor: cell " + std::to_string(cursor.Cell) + (cursor.Underline ? " underline\n" : " block\n");
    return text;
}

std::string StateJson(long long ticks)
{
    nlohmann::ordered_json state;
    state["ticks"] = ticks;
    nlohmann::ordered_json regs = nlohmann::ordered_json::array();
    for (unsigned n = 0; n < 8; ++n)
        regs.push_back(RegisterCell(n).Word());
    state["regs"] = regs;
    state["psw"] = PSW;
    state["cpc"] = CPC;
    state["cps"] = CPS;
    state["control"] = ControlRegister.Word();
    nlohmann::ordered_json display = nlohmann::ordered_json::array();
    for (int i = 0; i < DisplayRamSize; ++i)
        if (DisplayRam[i] != 0)
            display.push_back({i, DisplayRam[i]});
    state["display"] = display;
    return state.dump() + "\n";
}
