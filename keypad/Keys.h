// Key and mouse input of the main window. The mouse holds one key in KeyIndex1, the PC keyboard
// one in KeyIndex2; the processor sees both at once through the keyboard port. These functions
// hold the logic behind the window's handlers; what only the window can do (move or close itself,
// show the debug window) comes back as an action for it to carry out.
#pragma once

#include <cstdint>

// Characters typed on the PC keyboard: the device key and the bit they set in ShiftByte.
struct KeyEntry {
    uint8_t Key;
    uint8_t Mask;
};
extern const KeyEntry CharKeyTable[32];   // characters 0x20..0x3F
extern const KeyEntry LetterKeyTable[32]; // code page 1251 letters 0xC0..0xDF, also for 0xE0..0xFF

// The firmware's byte whose bit 0 asks for a key's second meaning; the emulator only ORs into it.
constexpr uint16_t ShiftByteAddress = 0x2070;

namespace Keys {

enum class MouseAction {
    None,
    StartWindowDrag, // the press was on no key: the window moves with the pointer until release
    CloseWindow,     // the close key was released over it: close the main window
};

// x, y are client coordinates of the face; only the left button counts for down and up. The key
// the mouse holds is KeyIndex1 itself; the window keeps whatever its own drag needs.
MouseAction FormMouseDown(int32_t x, int32_t y, bool leftButton);
void FormMouseMove(int32_t x, int32_t y);
MouseAction FormMouseUp(bool leftButton);

enum class KeyAction {
    None,
    ShowDebugWindow,
};

// virtualKey is a Windows virtual-key code; of the modifiers only Ctrl matters.
KeyAction FormKeyDown(uint16_t virtualKey, bool ctrl);
// c is the typed character in code page 1251.
void FormKeyPress(uint8_t c);
// The key FormKeyPress(c) presses, 0 for a character that presses none.
int32_t KeyOfCharacter(uint8_t c);
// Any key going up releases the keyboard key.
void FormKeyUp();
// The window lost activation: both the mouse key and the keyboard key are let go.
void FormDeactivate();

} // namespace Keys
