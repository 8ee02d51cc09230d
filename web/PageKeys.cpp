#include "PageKeys.h"

#include "core/Def.h"
#include "keypad/KeyLatch.h"
#include "keypad/Keys.h"
#include "host/CodePage1251.h"
#include "host/LatinLayout.h"

namespace PageKeys {

namespace {

constexpr uint16_t Backspace = 0x08, Tab = 0x09, Enter = 0x0D, Escape = 0x1B;
constexpr uint16_t LetterA = 0x41, LetterZ = 0x5A;
constexpr uint16_t EqualsKey = 0xBB, MinusKey = 0xBD;
// One browser numbers the '=' and '-' keys 61 and 173.
constexpr uint16_t OtherEqualsKey = 61, OtherMinusKey = 173;

uint16_t VirtualKeyOf(uint16_t keyCode)
{
    if (keyCode == OtherEqualsKey)
        return EqualsKey;
    if (keyCode == OtherMinusKey)
        return MinusKey;
    return keyCode;
}

// The character a keystroke gives the device, in code page 1251; -1 for none.
int CharacterOf(uint16_t virtualKey, const KeyEvent& event, bool latinLetters)
{
    const uint32_t character = event.Character;
    if (virtualKey == Escape)
        return Escape;
    if (event.Ctrl) // Ctrl+letter gives its control code (Ctrl+N 0x0E), whatever the layout types
        return virtualKey >= LetterA && virtualKey <= LetterZ ? virtualKey - LetterA + 1 : -1;
    if (event.Alt)
        return -1;
    if (virtualKey == Backspace || virtualKey == Tab || virtualKey == Enter)
        return virtualKey;
    if (character < 0x20 || character == 0x7F || character > 0xFFFF)
        return -1;
    // Only a Latin character is turned: a Cyrillic layout already gives the letter itself.
    if (latinLetters && character > 0x20 && character < 0x7F) {
        const uint32_t key = event.Place > 0x20 && event.Place < 0x7F ? event.Place : character;
        // The keys of , . ; and ' keep their characters, which calculations need.
        if (const int letter = CyrillicForLatinCharacter(char(key)); letter >= 0 && !TakesAlt(letter))
            return letter;
    }
    const int code = UnicodeToCp1251(char16_t(character));
    return code >= 0x20 && code != 0x7F ? code : -1;
}

} // namespace

bool KeyDown(const KeyEvent& event, bool latinLetters)
{
    const uint16_t virtualKey = VirtualKeyOf(event.KeyCode);
    const int32_t before = KeyLatch::Held(KeyLatch::Keyboard);
    const uint8_t shiftBefore = Memory[ShiftByteAddress];
    Keys::FormKeyDown(virtualKey, event.Ctrl); // F3 asks for the debug window, which the page has not
    // A held key repeats its key-down only, as in the window.
    if (!event.Repeat) {
        const int c = CharacterOf(virtualKey, event, latinLetters);
        if (c >= 0)
            Keys::FormKeyPress(uint8_t(c));
    }
    const int32_t held = KeyLatch::Held(KeyLatch::Keyboard);
    return held != 0 || held != before || Memory[ShiftByteAddress] != shiftBefore;
}

void KeyUp() { Keys::FormKeyUp(); }

} // namespace PageKeys
