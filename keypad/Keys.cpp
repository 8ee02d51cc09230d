#include "Keys.h"

#include "KeyAreas.h"
#include "KeyLatch.h"
#include "core/Def.h"

// Mask 1 marks the characters that share their key with a letter.
// clang-format off
const KeyEntry CharKeyTable[32] = {
    {73, 0}, {48, 1}, {49, 1}, {0, 0},  {51, 1}, {15, 0}, {0, 0},  {45, 1}, // space ! " # $ % & '
    {41, 1}, {42, 1}, {24, 0}, {34, 0}, {44, 1}, {29, 0}, {32, 0}, {19, 0}, // ( ) * + , - . /
    {31, 0}, {26, 0}, {27, 0}, {28, 0}, {21, 0}, {22, 0}, {23, 0}, {16, 0}, // 0 1 2 3 4 5 6 7
    {17, 0}, {18, 0}, {43, 1}, {53, 1}, {54, 1}, {33, 0}, {55, 1}, {56, 1}, // 8 9 : ; < = > ?
};
// clang-format on

// The letters in alphabetical order take keys 41..72; Yo (handled apart) has 47, and the hard
// sign shares the key of Pe.
// clang-format off
const KeyEntry LetterKeyTable[32] = {
    {41, 0}, {42, 0}, {43, 0}, {44, 0}, {45, 0}, {46, 0}, {48, 0}, {49, 0}, // 0xC0
    {50, 0}, {51, 0}, {52, 0}, {53, 0}, {54, 0}, {55, 0}, {56, 0}, {57, 0}, // 0xC8
    {58, 0}, {59, 0}, {60, 0}, {61, 0}, {62, 0}, {63, 0}, {64, 0}, {65, 0}, // 0xD0
    {66, 0}, {67, 0}, {57, 1}, {68, 0}, {69, 0}, {70, 0}, {71, 0}, {72, 0}, // 0xD8
};
// clang-format on

namespace Keys {

namespace {

constexpr int32_t Unchanged = -1;

struct VirtualKeyEntry {
    uint16_t VirtualKey;
    int32_t Plain, WithCtrl;
};

// clang-format off
constexpr VirtualKeyEntry VirtualKeyTable[] = {
    {0x08, 39, 39},               // Backspace
    {0x0D, 75, 25},               // Enter
    {0x23, 40, 40},               // End
    {0x24, 36, 36},               // Home
    {0x25, 4, 9},                 // Left
    {0x26, Unchanged, 3},         // Up
    {0x27, 5, 10},                // Right
    {0x28, Unchanged, 8},         // Down
    {0x2D, 38, 38},               // Insert
    {0x2E, 13, 20},               // Delete
    {0x74, 81, 81},               // F5
    {0x75, 80, 80},               // F6
    {0x76, 79, 79},               // F7
    {0x77, 78, 78},               // F8
    {0xBB, Unchanged, 35},        // = and +
    {0xBD, Unchanged, 30},        // - and _
};
// clang-format on
constexpr uint16_t VirtualKeyF3 = 0x72;

void PressTyped(const KeyEntry& entry)
{
    KeyLatch::Press(KeyLatch::Keyboard, entry.Key, entry.Mask);
}

} // namespace

MouseAction FormMouseDown(int32_t x, int32_t y, bool leftButton)
{
    if (!leftButton)
        return MouseAction::None;
    const int32_t key = FindKeyAt(x, y);
    if (key <= FaceKeyCount) {
        KeyLatch::Press(KeyLatch::Mouse, key);
        return MouseAction::None;
    }
    KeyLatch::Release(KeyLatch::Mouse);
    return MouseAction::StartWindowDrag;
}

void FormMouseMove(int32_t x, int32_t y) { TrackMouseKey(x, y); }

MouseAction FormMouseUp(bool leftButton)
{
    if (!leftButton)
        return MouseAction::None;
    const int32_t key = KeyLatch::Held(KeyLatch::Mouse);
    TrackMouseKey(-1, -1);
    if (key == HaltKey || key == CloseKey)
        KeyLatch::ReleaseNow(KeyLatch::Mouse); // the emulator's own: the firmware is not to act on them
    if (key == HaltKey)
        HaltRequest = true;
    return key == CloseKey ? MouseAction::CloseWindow : MouseAction::None;
}

KeyAction FormKeyDown(uint16_t virtualKey, bool ctrl)
{
    if (virtualKey == VirtualKeyF3)
        return KeyAction::ShowDebugWindow;
    for (const VirtualKeyEntry& entry : VirtualKeyTable) {
        if (entry.VirtualKey != virtualKey)
            continue;
        const int32_t key = ctrl ? entry.WithCtrl : entry.Plain;
        if (key != Unchanged)
            KeyLatch::Press(KeyLatch::Keyboard, key);
        break;
    }
    return KeyAction::None;
}

namespace {

// The table entry of a typed character, or nullptr for one that leaves the keyboard key unchanged.
const KeyEntry* EntryOf(uint8_t c)
{
    static constexpr KeyEntry Ctrl_N{2, 0}, Ctrl_P{1, 0}, Ctrl_T{6, 0}, Esc{12, 0}, Yo{47, 0}, Caret{30, 0};
    switch (c) {
    case 0x0E: return &Ctrl_N;
    case 0x10: return &Ctrl_P;
    case 0x14: return &Ctrl_T;
    case 0x1B: return &Esc;
    // The power key, which the tables leave out; without it "2^3" typed on the PC keyboard would
    // silently become 23.
    case 0x5E: return &Caret;
    case 0xA8: // Yo, capital and small
    case 0xB8: return &Yo;
    default: break;
    }
    if (c >= 0x20 && c <= 0x3F)
        return &CharKeyTable[c - 0x20];
    if (c >= 0xC0)
        return &LetterKeyTable[(c - 0xC0) & 0x1F];
    return nullptr;
}

} // namespace

void FormKeyPress(uint8_t c)
{
    if (const KeyEntry* entry = EntryOf(c))
        PressTyped(*entry);
}

int32_t KeyOfCharacter(uint8_t c)
{
    const KeyEntry* entry = EntryOf(c);
    return entry ? entry->Key : 0;
}

void FormKeyUp() { KeyLatch::Release(KeyLatch::Keyboard); }

void FormDeactivate()
{
    TrackMouseKey(-1, -1);
    KeyLatch::Release(KeyLatch::Keyboard);
}

} // namespace Keys
