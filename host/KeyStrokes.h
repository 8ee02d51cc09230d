// Turns Qt's key events into the keystroke sequence the front panel's handlers expect: key-down
// (virtual-key code and Ctrl), then the character in code page 1251 if the key gives one, then
// key-up. Qt on X11 has a few traps that this class absorbs:
// - auto-repeat repeats key-down only and never lets a held key go up;
// - Delete also brings the text 0x7F, which is no character for the device;
// - a release may name another Qt key than its press (Shift+'=' presses Plus, releases Equal),
//   so the code pressed is remembered per physical key (native scan code);
// - with a Cyrillic layout active, Ctrl+N arrives as a Cyrillic letter, so the control codes come
//   from the physical letter key.
#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <map>

// What one Qt key event says, taken apart so that tests need no QKeyEvent.
struct KeyEventInput {
    int QtKey = 0; // Qt::Key value
    QString Text;  // the text Qt gives for the event
    bool Ctrl = false;
    bool Alt = false;
    bool Shift = false;
    bool Keypad = false;
    bool AutoRepeat = false;
    uint32_t ScanCode = 0; // native scan code (X11 key code); 0 when unknown
};

class TKeyStrokes {
public:
    std::function<void(uint16_t virtualKey, bool ctrl)> OnKeyDown;
    std::function<void(uint8_t cp1251Char)> OnKeyPress;
    std::function<void(uint16_t virtualKey)> OnKeyUp;
    // Latin letters type Cyrillic: a key at one of the Latin places of the Russian typewriter layout
    // gives that layout's letter instead of its Latin character (LatinLayout.h).
    bool LatinLetters = false;

    void Press(const KeyEventInput& input);
    void Release(const KeyEventInput& input);
    // The window lost the keyboard: releases of keys held now will never come.
    void ForgetHeldKeys() { heldKeys.clear(); }

    // The virtual-key code of the key: from Qt's key, or for a letter of another layout from its
    // physical place.
    static uint16_t VirtualKeyOf(const KeyEventInput& input);
    // The characters a key press gives, in code page 1251 (empty for none).
    static QByteArray CharactersOf(const KeyEventInput& input, uint16_t virtualKey, bool latinLetters = false);

private:
    std::map<uint32_t, uint16_t> heldKeys; // scan code -> virtual-key code it pressed
};
