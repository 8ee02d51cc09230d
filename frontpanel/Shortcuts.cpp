#include "Shortcuts.h"

#include "host/VirtualKeys.h"

#include <Qt>

namespace {

constexpr uint16_t Letter(char c) { return uint16_t(VirtualKey::LetterA + (c - 'A')); }

// The digit 0..9 of a digit key of the main keyboard or the number pad; -1 for any other key.
int DigitOf(const KeyEventInput& input)
{
    return input.QtKey >= Qt::Key_0 && input.QtKey <= Qt::Key_9 ? input.QtKey - Qt::Key_0 : -1;
}

// Ctrl+1..4: the speeds 1x, 2x, 4x and 10x.
constexpr int32_t SpeedKeys[] = {1, 2, 4, 10};

} // namespace

MenuAction ShortcutAction(const KeyEventInput& input)
{
    const int digit = DigitOf(input);
    // The quick slots take the digits with Alt: F5..F8 with any modifier are keys of the device.
    if (input.Alt) {
        if (digit >= 1 && digit <= 9)
            return {input.Ctrl ? MenuCommand::SaveSlot : MenuCommand::LoadSlot, digit};
        return {};
    }
    if (input.Ctrl) {
        if (digit >= 1 && digit <= 4)
            return {MenuCommand::Speed, SpeedKeys[digit - 1]};
        if (digit == 0)
            return {MenuCommand::Zoom, 100};
        // Ctrl with = and - types ANS and the power on the device; the number pad's zoom.
        if (input.Keypad && input.QtKey == Qt::Key_Plus)
            return {MenuCommand::ZoomIn};
        if (input.Keypad && input.QtKey == Qt::Key_Minus)
            return {MenuCommand::ZoomOut};
        switch (TKeyStrokes::VirtualKeyOf(input)) {
        case Letter('R'): return {MenuCommand::Reset};
        case Letter('S'): return {MenuCommand::SaveState};
        case Letter('O'): return {MenuCommand::LoadState};
        case Letter('V'): return {MenuCommand::Paste};
        case Letter('Q'): return {MenuCommand::Quit};
        default: return {};
        }
    }
    switch (input.QtKey) {
    case Qt::Key_F1: return {MenuCommand::KeyboardMap};
    case Qt::Key_F2: return {MenuCommand::QuickSave};
    case Qt::Key_F4: return {MenuCommand::QuickLoad};
    case Qt::Key_F11: return {MenuCommand::FullScreen};
    case Qt::Key_F12: return input.Shift ? MenuAction{MenuCommand::Screenshot, 0} : MenuAction{MenuCommand::QuickScreenshot};
    case Qt::Key_Pause: return {MenuCommand::Pause};
    default: return {};
    }
}
