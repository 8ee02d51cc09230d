/*
 * Maps keys to virtual-key codes in two ways. VirtualKeyFromQt computes digits, letters and
 * function keys from their distance to the start of their range and searches the tables for the
 * rest. LetterKeyFromScanCode ignores Qt's key and goes by physical place;
 * TKeyStrokes::VirtualKeyOf turns to it only when the first way gives None. The tables are
 * constant, so neither keeps state.
 */
#include "VirtualKeys.h"

#include <Qt>
#include <array>
#include <utility>

namespace {

// Keys whose code does not follow from a range of Qt keys.
// clang-format off
constexpr std::pair<int, uint16_t> KeyCodes[] = {
    {Qt::Key_Backspace, 0x08}, {Qt::Key_Tab, 0x09}, {Qt::Key_Backtab, 0x09}, {Qt::Key_Clear, 0x0C},
    {Qt::Key_Return, 0x0D}, {Qt::Key_Enter, 0x0D}, {Qt::Key_Shift, 0x10}, {Qt::Key_Control, 0x11},
    {Qt::Key_Alt, 0x12}, {Qt::Key_AltGr, 0x12}, {Qt::Key_Pause, 0x13}, {Qt::Key_CapsLock, 0x14},
    {Qt::Key_Escape, 0x1B}, {Qt::Key_Space, 0x20}, {Qt::Key_PageUp, 0x21}, {Qt::Key_PageDown, 0x22},
    {Qt::Key_End, 0x23}, {Qt::Key_Home, 0x24}, {Qt::Key_Left, 0x25}, {Qt::Key_Up, 0x26},
    {Qt::Key_Right, 0x27}, {Qt::Key_Down, 0x28}, {Qt::Key_Print, 0x2C}, {Qt::Key_Insert, 0x2D},
    {Qt::Key_Delete, 0x2E}, {Qt::Key_Meta, 0x5B}, {Qt::Key_Menu, 0x5D}, {Qt::Key_NumLock, 0x90},
    {Qt::Key_ScrollLock, 0x91},
    // Shifted digits of the US layout.
    {Qt::Key_Exclam, 0x31}, {Qt::Key_At, 0x32}, {Qt::Key_NumberSign, 0x33}, {Qt::Key_Dollar, 0x34},
    {Qt::Key_Percent, 0x35}, {Qt::Key_AsciiCircum, 0x36}, {Qt::Key_Ampersand, 0x37},
    {Qt::Key_Asterisk, 0x38}, {Qt::Key_ParenLeft, 0x39}, {Qt::Key_ParenRight, 0x30},
    // Punctuation keys, both of their symbols.
    {Qt::Key_Semicolon, 0xBA}, {Qt::Key_Colon, 0xBA}, {Qt::Key_Equal, 0xBB}, {Qt::Key_Plus, 0xBB},
    {Qt::Key_Comma, 0xBC}, {Qt::Key_Less, 0xBC}, {Qt::Key_Minus, 0xBD}, {Qt::Key_Underscore, 0xBD},
    {Qt::Key_Period, 0xBE}, {Qt::Key_Greater, 0xBE}, {Qt::Key_Slash, 0xBF}, {Qt::Key_Question, 0xBF},
    {Qt::Key_QuoteLeft, 0xC0}, {Qt::Key_AsciiTilde, 0xC0}, {Qt::Key_BracketLeft, 0xDB},
    {Qt::Key_BraceLeft, 0xDB}, {Qt::Key_Backslash, 0xDC}, {Qt::Key_Bar, 0xDC},
    {Qt::Key_BracketRight, 0xDD}, {Qt::Key_BraceRight, 0xDD}, {Qt::Key_Apostrophe, 0xDE},
    {Qt::Key_QuoteDbl, 0xDE},
};
// clang-format on

// Keys of the numeric keypad that have codes of their own.
// clang-format off
constexpr std::pair<int, uint16_t> KeypadCodes[] = {
    {Qt::Key_Asterisk, 0x6A}, {Qt::Key_Plus, 0x6B}, {Qt::Key_Minus, 0x6D},
    {Qt::Key_Period, 0x6E}, {Qt::Key_Comma, 0x6E}, {Qt::Key_Slash, 0x6F},
};
// clang-format on

// X11 key codes (evdev code + 8) of the letter places, A to Z, as on a QWERTY keyboard.
constexpr std::array<uint8_t, 26> LetterScanCodes{
    38, 56, 54, 40, 26, 41, 42, 43, 31, 44, 45, 46, 58, // A..M
    57, 32, 33, 24, 27, 39, 28, 30, 55, 25, 53, 29, 52, // N..Z
};

// The first match wins. None is 0 and no table holds a 0 code, so a caller can test the result as
// a condition.
template <size_t N>
uint16_t Find(const std::pair<int, uint16_t> (&table)[N], int qtKey)
{
    for (const auto& [key, code] : table)
        if (key == qtKey)
            return code;
    return VirtualKey::None;
}

} // namespace

uint16_t VirtualKeyFromQt(int qtKey, bool keypad)
{
    // The keypad goes first because Qt gives its keys the same values as the main ones: 5 is 0x65
    // here but 0x35 below, * is 0x6A here but 0x38 in KeyCodes.
    if (keypad) {
        if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
            return uint16_t(0x60 + (qtKey - Qt::Key_0));
        // A keypad key not in this table, such as Enter or an arrow, falls through to the common
        // codes.
        if (const uint16_t code = Find(KeypadCodes, qtKey))
            return code;
    }
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
        return uint16_t(0x30 + (qtKey - Qt::Key_0));
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)
        return uint16_t(VirtualKey::LetterA + (qtKey - Qt::Key_A));
    // F24 gives 0x70 + 23 = 0x87; Qt's F25 and up end as None.
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
        return uint16_t(VirtualKey::F1 + (qtKey - Qt::Key_F1));
    return Find(KeyCodes, qtKey);
}

uint16_t LetterKeyFromScanCode(uint32_t x11KeyCode)
{
    // The index is the letter's number: key code 57 is at index 13, giving 0x41 + 13 = 0x4E, N.
    // The unknown scan code 0 matches no entry.
    for (size_t n = 0; n < LetterScanCodes.size(); ++n)
        if (LetterScanCodes[n] == x11KeyCode)
            return uint16_t(VirtualKey::LetterA + n);
    return VirtualKey::None;
}
