#include "Shortcuts.h"

#include "host/VirtualKeys.h"

#include <Qt>

namespace {

constexpr uint16_t Letter(char c) { return uint16_t(VirtualKey::LetterA + (c - 'A')); }

} // namespace

MenuAction ShortcutAction(const KeyEventInput& input)
{
    if (input.Alt)
        return {};
    if (input.Ctrl) {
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
    case Qt::Key_F12: return {MenuCommand::Screenshot, 0};
    case Qt::Key_Pause: return {MenuCommand::Pause};
    default: return {};
    }
}
