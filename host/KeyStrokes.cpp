#include "KeyStrokes.h"

#include "CodePage1251.h"
#include "LatinLayout.h"
#include "VirtualKeys.h"

#include <Qt>

uint16_t TKeyStrokes::VirtualKeyOf(const KeyEventInput& input)
{
    const uint16_t code = VirtualKeyFromQt(input.QtKey, input.Keypad);
    if (code != VirtualKey::None)
        return code;
    // A letter of another layout (a Cyrillic one, say) keeps the code of its physical key.
    return LetterKeyFromScanCode(input.ScanCode);
}

QByteArray TKeyStrokes::CharactersOf(const KeyEventInput& input, uint16_t virtualKey, bool latinLetters)
{
    if (virtualKey == VirtualKey::Escape)
        return QByteArray(1, '\x1B');
    if (input.Ctrl) {
        // Ctrl+letter gives its control code (Ctrl+N 0x0E) from the letter key, whatever the text.
        if (virtualKey >= VirtualKey::LetterA && virtualKey < VirtualKey::LetterA + 26)
            return QByteArray(1, char(virtualKey - VirtualKey::LetterA + 1));
        return {};
    }
    if (input.Alt) {
        // Alt types the letter of a key that keeps its own character under Latin letters.
        if (latinLetters) {
            const int letter = input.ScanCode != 0      ? CyrillicAtKeyCode(input.ScanCode)
                               : input.Text.size() == 1 ? CyrillicForLatinCharacter(char(input.Text[0].unicode()))
                                                        : -1;
            if (letter >= 0 && TakesAlt(letter))
                return QByteArray(1, char(letter));
        }
        return {};
    }
    switch (virtualKey) {
    case VirtualKey::Back:
        return QByteArray(1, '\x08');
    case VirtualKey::Tab:
        return QByteArray(1, '\x09');
    case VirtualKey::Return:
        return QByteArray(1, '\x0D');
    default:
        break;
    }
    // Only a Latin character is turned: a Cyrillic layout already gives the letter itself.
    if (latinLetters && input.Text.size() == 1 && input.Text[0].unicode() > 0x20 && input.Text[0].unicode() < 0x7F) {
        const int letter = input.ScanCode != 0 ? CyrillicAtKeyCode(input.ScanCode)
                                               : CyrillicForLatinCharacter(char(input.Text[0].unicode()));
        if (letter >= 0 && !TakesAlt(letter))
            return QByteArray(1, char(letter));
    }
    QByteArray characters;
    for (QChar c : input.Text) {
        const int code = UnicodeToCp1251(c.unicode());
        // Control characters in the text (Delete's 0x7F among them) are no typed characters.
        if (code >= 0x20 && code != 0x7F)
            characters.append(char(code));
    }
    return characters;
}

void TKeyStrokes::Press(const KeyEventInput& input)
{
    uint16_t virtualKey = VirtualKeyOf(input);
    if (input.AutoRepeat) {
        if (const auto held = heldKeys.find(input.ScanCode); input.ScanCode != 0 && held != heldKeys.end())
            virtualKey = held->second;
        if (OnKeyDown)
            OnKeyDown(virtualKey, input.Ctrl);
        return;
    }
    if (input.ScanCode != 0)
        heldKeys[input.ScanCode] = virtualKey;
    if (OnKeyDown)
        OnKeyDown(virtualKey, input.Ctrl);
    const QByteArray characters = CharactersOf(input, virtualKey, LatinLetters);
    for (char c : characters)
        if (OnKeyPress)
            OnKeyPress(uint8_t(c));
}

void TKeyStrokes::Release(const KeyEventInput& input)
{
    if (input.AutoRepeat)
        return; // the key is still held
    uint16_t virtualKey = VirtualKeyOf(input);
    if (const auto held = heldKeys.find(input.ScanCode); input.ScanCode != 0 && held != heldKeys.end()) {
        virtualKey = held->second;
        heldKeys.erase(held);
    }
    if (OnKeyUp)
        OnKeyUp(virtualKey);
}
