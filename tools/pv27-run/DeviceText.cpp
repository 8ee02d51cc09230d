#include "DeviceText.h"

#include <cstdint>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "core/Def.h"

namespace {

constexpr int CellCount = 12;
constexpr int RowsPerCell = 7;
constexpr int CursorControlIndex = 0x60;

// The indicators of the LCD's upper strip by display memory byte and bit, named after their
// symbols as docs/keyboard.md describes them.
struct IndicatorName {
    uint8_t Byte, Mask;
    const char* Name;
};
constexpr IndicatorName Indicators[] = {
    {0x00, 0x01, "BUSY"}, {0x00, 0x02, "SHIFT"}, {0x08, 0x02, "UP"},    {0x08, 0x04, "DOWN"},
    {0x08, 0x08, "RUN"},  {0x08, 0x10, "PRG"},   {0x10, 0x02, "DEG"},   {0x10, 0x04, "RAD"},
    {0x10, 0x08, "GRA"},  {0x10, 0x10, "INS"},   {0x18, 0x08, "HALT"},  {0x18, 0x10, "IDLE"},
    {0x20, 0x08, "E"},    {0x20, 0x10, "M"},     {0x28, 0x02, "LEFT"},  {0x28, 0x04, "K"},
    {0x28, 0x08, "RIGHT"}, {0x28, 0x10, "SUM"},  {0x50, 0x02, "COLON"}, {0x58, 0x10, "BATTERY"},
};

// Segments a..g of each digit as display memory byte and bit.
struct SegmentBit {
    uint8_t Byte, Bit;
};
constexpr SegmentBit DigitSegments[4][7] = {
    {{0x38, 1}, {0x38, 0}, {0x30, 4}, {0x30, 3}, {0x30, 2}, {0x30, 0}, {0x30, 1}},
    {{0x40, 3}, {0x40, 2}, {0x40, 1}, {0x40, 0}, {0x38, 4}, {0x38, 2}, {0x38, 3}},
    {{0x50, 0}, {0x48, 4}, {0x48, 3}, {0x48, 2}, {0x48, 1}, {0x40, 4}, {0x48, 0}},
    {{0x58, 3}, {0x58, 2}, {0x58, 1}, {0x58, 0}, {0x50, 4}, {0x50, 2}, {0x50, 3}},
};

unsigned SegmentCode(int digit)
{
    unsigned code = 0;
    for (int s = 0; s < 7; ++s)
        if (DisplayRam[DigitSegments[digit][s].Byte] & (1u << DigitSegments[digit][s].Bit))
            code |= 1u << s;
    return code;
}

} // namespace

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
            const uint8_t dots = DisplayRam[8 * cell + row];
            for (int bit = 0; bit < 5; ++bit)
                text += (dots >> bit) & 1 ? '#' : '.';
        }
        text += '\n';
    }

    std::string digits, codes;
    char code[8];
    for (int d = 0; d < 4; ++d) {
        const unsigned c = SegmentCode(d);
        digits += SegmentCharacter(c);
        std::snprintf(code, sizeof code, " 0x%02X", c);
        codes += code;
    }
    text += "digits: [" + digits + "] codes" + codes + "\n";

    text += "indicators:";
    for (const IndicatorName& indicator : Indicators)
        if (DisplayRam[indicator.Byte] & indicator.Mask)
            text += std::string(" ") + indicator.Name;
    text += "\n";

    // Cells 12..15 exist only as numbers: the cursor then shows nowhere.
    const uint8_t cursor = DisplayRam[CursorControlIndex];
    if ((cursor & 0x0F) >= CellCount)
        text += "cursor: none\n";
    else
        text += "cursor: cell " + std::to_string(cursor & 0x0F) + ((cursor & 0x10) ? " underline\n" : " block\n");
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
