// What the device shows, as text for scripts: the LCD and the machine's state.
#pragma once

#include <string>

// The twelve character cells as 7 lines of dots ('#' lit, '.' dark, cells one space apart), then
// the lines "digits: [....] codes ..", "indicators: NAME ..." and "cursor: ...".
std::string LcdText();

// The registers, PSW, CPC, CPS, control register and the non-zero bytes of the display memory, in
// the shape of the final state of a processor state vector, after ticks (how many run slices ran),
// halts (entries into HALT mode) and traps (traps through a vector).
std::string StateJson(long long ticks, long long halts, long long traps);

// The character a seven-segment code shows: '0'..'9', a few letters, '-', ' ' for blank, '?'.
char SegmentCharacter(unsigned code);
