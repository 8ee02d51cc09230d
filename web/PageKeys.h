// The PC keyboard in the page: a browser's key events turned into the keystrokes the front
// panel's key handler takes (virtual-key code, then the character in code page 1251).
#pragma once

#include <cstdint>

namespace PageKeys {

// A key went down (or repeats while held). keyCode is the event's keyCode, a Windows
// virtual-key code in every browser but for two keys; character is the Unicode character the key
// types (the event's key when that is one character), 0 for none. place is the character the US
// layout types at the key's physical place (from the event's code: 'q' for KeyQ, ';' for
// Semicolon), 0 when unknown. With latinLetters, a Latin character gives the letter of the Russian
// typewriter layout at that place, as in the window. Returns whether the device took the key, so
// that the page keeps the browser from acting on it too.
struct KeyEvent {
    uint16_t KeyCode = 0;
    uint32_t Character = 0;
    uint32_t Place = 0;
    bool Ctrl = false, Alt = false, Repeat = false;
};
bool KeyDown(const KeyEvent& event, bool latinLetters);
// Any key going up releases the keyboard key.
void KeyUp();

} // namespace PageKeys
