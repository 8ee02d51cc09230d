#include "LatinLayout.h"

namespace {

struct Place {
    uint8_t KeyCode;   // X11 key code of the place
    char Lower, Upper; // what the US layout types there
    uint8_t Letter;    // code page 1251 capital of the Russian layout
};

// clang-format off
constexpr Place Places[] = {
    {24, 'q', 'Q', 0xC9}, {25, 'w', 'W', 0xD6}, {26, 'e', 'E', 0xD3},  {27, 'r', 'R', 0xCA},  {28, 't', 'T', 0xC5},
    {29, 'y', 'Y', 0xCD}, {30, 'u', 'U', 0xC3}, {31, 'i', 'I', 0xD8},  {32, 'o', 'O', 0xD9},  {33, 'p', 'P', 0xC7},
    {34, '[', '{', 0xD5}, {35, ']', '}', 0xDA}, {38, 'a', 'A', 0xD4},  {39, 's', 'S', 0xDB},  {40, 'd', 'D', 0xC2},
    {41, 'f', 'F', 0xC0}, {42, 'g', 'G', 0xCF}, {43, 'h', 'H', 0xD0},  {44, 'j', 'J', 0xCE},  {45, 'k', 'K', 0xCB},
    {46, 'l', 'L', 0xC4}, {47, ';', ':', 0xC6}, {48, '\'', '"', 0xDD}, {49, '`', '~', 0xA8},  {52, 'z', 'Z', 0xDF},
    {53, 'x', 'X', 0xD7}, {54, 'c', 'C', 0xD1}, {55, 'v', 'V', 0xCC},  {56, 'b', 'B', 0xC8},  {57, 'n', 'N', 0xD2},
    {58, 'm', 'M', 0xDC}, {59, ',', '<', 0xC1}, {60, '.', '>', 0xDE},
};
// clang-format on

} // namespace

int CyrillicAtKeyCode(uint32_t x11KeyCode)
{
    for (const Place& p : Places)
        if (p.KeyCode == x11KeyCode)
            return p.Letter;
    return -1;
}

int CyrillicForLatinCharacter(char c)
{
    for (const Place& p : Places)
        if (p.Lower == c || p.Upper == c)
            return p.Letter;
    return -1;
}

char LatinKeyOfCyrillic(uint8_t cp1251)
{
    // Small letters share their capital's key; small yo is 0xB8, capital 0xA8.
    const uint8_t capital = cp1251 == 0xB8 ? 0xA8 : (cp1251 >= 0xE0 ? uint8_t(cp1251 - 0x20) : cp1251);
    for (const Place& p : Places)
        if (p.Letter == capital)
            return (p.Upper >= 'A' && p.Upper <= 'Z') ? p.Upper : p.Lower;
    return 0;
}

bool TakesAlt(int cp1251Letter)
{
    return cp1251Letter == 0xC1 || cp1251Letter == 0xDE || cp1251Letter == 0xC6 || cp1251Letter == 0xDD;
}
