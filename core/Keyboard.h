// Key patterns of the keyboard port at 0x0100.
#pragma once

#include "Def.h"

constexpr int KeyCount = 82; // index 0 = no key
extern const uint16_t KeyTable[KeyCount];

// Stores KeyTable[KeyIndex1] | KeyTable[KeyIndex2] into KeyboardPort and returns that cell.
Cell ReadKeyboardPort();
