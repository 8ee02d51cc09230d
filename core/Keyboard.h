// Key patterns of the keyboard port at 0x0100.
#pragma once

#include "Def.h"

constexpr int KeyCount = 82; // index 0 = no key
constexpr int32_t LastKey = KeyCount - 1;
// The keys that the window itself answers on release: HALT requests HALT mode, close ends the run.
constexpr int32_t HaltKey = 76;
constexpr int32_t CloseKey = 77;
extern const uint16_t KeyTable[KeyCount];

// Stores KeyTable[KeyIndex1] | KeyTable[KeyIndex2] into KeyboardPort and returns that cell.
Cell ReadKeyboardPort();
