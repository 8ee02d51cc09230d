// The PC keyboard in the page: a browser's key events turned into the keystrokes the front
// panel's key handler takes (virtual-key code, then the character in code page 1251).
#pragma once

#include <cstdint>

namespace PageKeys {

// A key went down (or repeats while held). keyCode is the event's keyCode, a Windows
// virtual-key code in every browser but for two keys; character is the Unicode character the key
// types (the event's key when that is one character), 0 for none. Returns whether the device took
// the key, so that the page keeps the browser from acting on it too.
bool KeyDown(uint16_t keyCode, uint32_t character, bool ctrl, bool alt, bool repeat);
// Any key going up releases the keyboard key.
void KeyUp();

} // namespace PageKeys
