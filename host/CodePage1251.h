// Characters in code page 1251, the character set the front panel's key handler works in.
#pragma once

#include <cstdint>

// The code page 1251 byte of a Unicode character (UTF-16 code unit), or -1 when the code page has
// no such character. 0x00..0x7F map to themselves; Cyrillic А..я give 0xC0..0xFF, Ё 0xA8, ё 0xB8.
int UnicodeToCp1251(char16_t c);
