// The window's own keys: the menu commands a key press stands for before it can reach the device.
// Only keys the device does not use are taken (docs/keyboard.md lists the device's).
#pragma once

#include "MenuCommand.h"
#include "host/KeyStrokes.h"

// The command of the key press, or none for a key of the device.
MenuAction ShortcutAction(const KeyEventInput& input);
