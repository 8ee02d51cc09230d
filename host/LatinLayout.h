// Latin letters typing Cyrillic: the standard Russian typewriter layout over the Latin keys. A key
// is taken by its physical place (its X11 key code), so that any Latin layout gives the letter
// printed at that place on a Russian keyboard; where the place is unknown, by the Latin character.
#pragma once

#include <cstdint>

// The code page 1251 capital letter at the physical place of x11KeyCode, or -1 when the key is none
// of the 33 places the layout takes over.
int CyrillicAtKeyCode(uint32_t x11KeyCode);

// The code page 1251 capital letter on the key that types the Latin character c in the US layout
// (q and Q give Й, ; and : give Ж), or -1.
int CyrillicForLatinCharacter(char c);

// The US-layout character on the key that types the code page 1251 letter (capital or small) in the
// Russian layout: 'Q' for Й, ';' for Ж; 0 when no Latin key types it.
char LatinKeyOfCyrillic(uint8_t cp1251);

// With Latin letters typing Cyrillic, the four keys whose own characters a calculation needs
// (, and . for numbers, ; : ' " < > for the firmware's second meanings) keep typing them; their
// letters (Б, Ю, Ж, Э) are typed with Alt held. True for those four letters.
bool TakesAlt(int cp1251Letter);
