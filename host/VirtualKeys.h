// Virtual-key codes of the PC keyboard, numbered as the front panel's key table expects them
// (Backspace 0x08 ... F8 0x77, the '=' key 0xBB, the '-' key 0xBD), derived from Qt's keys.
#pragma once

#include <cstdint>

namespace VirtualKey {
constexpr uint16_t None = 0x00;
constexpr uint16_t Back = 0x08;
constexpr uint16_t Tab = 0x09;
constexpr uint16_t Return = 0x0D;
constexpr uint16_t Shift = 0x10;
constexpr uint16_t Control = 0x11;
constexpr uint16_t Menu = 0x12; // Alt
constexpr uint16_t Escape = 0x1B;
constexpr uint16_t Space = 0x20;
constexpr uint16_t End = 0x23;
constexpr uint16_t Home = 0x24;
constexpr uint16_t Left = 0x25;
constexpr uint16_t Up = 0x26;
constexpr uint16_t Right = 0x27;
constexpr uint16_t Down = 0x28;
constexpr uint16_t Insert = 0x2D;
constexpr uint16_t Delete = 0x2E;
constexpr uint16_t LetterA = 0x41; // the letters A..Z are 0x41..0x5A
constexpr uint16_t F1 = 0x70;      // F1..F24 are 0x70..0x87
constexpr uint16_t F3 = 0x72;
constexpr uint16_t F5 = 0x74;
constexpr uint16_t F8 = 0x77;
constexpr uint16_t OemPlus = 0xBB;  // the '=' and '+' key
constexpr uint16_t OemMinus = 0xBD; // the '-' and '_' key
} // namespace VirtualKey

// The virtual-key code of a Qt key (Qt::Key value); keypad tells whether Qt flagged it as a key of
// the numeric keypad. A shifted symbol gives the code of the key it is on in the US layout (Qt
// reports Shift+1 as '!'). Keys without a code give VirtualKey::None.
uint16_t VirtualKeyFromQt(int qtKey, bool keypad);

// The letter key (VirtualKey::LetterA + n) at the physical place of an X11 key code, whatever
// layout is active, or VirtualKey::None when the key code is not one of the 26 letter places.
uint16_t LetterKeyFromScanCode(uint32_t x11KeyCode);
