// The debugger's numbers: one radix for everything it shows or reads, and the conversions between
// 16-bit values and text in that radix.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Set once at start-up (SetRadix) and constant afterwards.
inline int Radix = 16;
inline int ByteDigits = 2; // digits of 255 in Radix
inline int WordDigits = 4; // digits of 65535 in Radix

// Output uses the first 16 (capitals); input accepts all 22.
inline constexpr std::string_view DigitChars = "0123456789ABCDEFabcdef";

constexpr int NumberTextWidth = 11; // NumberToText's fixed width

// Radix 8..16; anything else gives 16. Computes ByteDigits and WordDigits from it.
void SetRadix(int radix);

// Exactly 11 characters: the digits of value in radix (2..16) at the right end, fill before them.
std::string NumberToText(uint32_t value, int radix, char fill);
// With fill '0' the fixed width (WordDigits, ByteDigits); with a space only the digits needed.
std::string WordToText(uint32_t value, char fill);
std::string ByteToText(uint32_t value, char fill);
// 0..15 for a character of DigitChars, 16 for any other.
int DigitValue(char ch);
// Leading spaces are skipped; the first character that is not a digit of radix ends the number.
int32_t TextToNumber(std::string_view text, int radix);
