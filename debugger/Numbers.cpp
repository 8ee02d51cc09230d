/*
 * Converts between numbers and text in the shared Radix. NumberToText fills a fixed field from the
 * right, and WordToText and ByteToText cut its tail to the widths that SetRadix derived, so Radix
 * must be changed only through SetRadix.
 */
#include "Numbers.h"

void SetRadix(int radix)
{
    Radix = (radix >= 8 && radix <= 16) ? radix : 16;
    // The widths come from the texts themselves, so they stay right for any radix.
    auto digitsOf = [](uint32_t value) {
        const std::string t = NumberToText(value, Radix, ' ');
        return int(t.size() - t.find_first_not_of(' '));
    };
    // In radix 8, 255 is 377 and 65535 is 177777, giving widths 3 and 6.
    ByteDigits = digitsOf(0xFF);
    WordDigits = digitsOf(0xFFFF);
}

std::string NumberToText(uint32_t value, int radix, char fill)
{
    std::string text(NumberTextWidth, fill);
    if (radix < 2 || radix > 16)
        radix = 16;
    int i = NumberTextWidth;
    // The loop runs at least once, so that 0 gives a digit; a value too long for the field keeps
    // its lowest digits.
    do {
        text[--i] = DigitChars[value % uint32_t(radix)];
        value /= uint32_t(radix);
    } while (value != 0 && i > 0);
    return text;
}

static std::string LastDigits(uint32_t value, int digits, char fill)
{
    const std::string t = NumberToText(value & 0xFFFF, Radix, fill);
    size_t start = t.size() - size_t(digits);
    // A space fill is dropped here: 1F in a word's width of 4 is cut as two spaces and 1F, and
    // returns as 1F.
    while (start < t.size() && static_cast<unsigned char>(t[start]) <= 32)
        ++start;
    return t.substr(start);
}

std::string WordToText(uint32_t value, char fill) { return LastDigits(value, WordDigits, fill); }

std::string ByteToText(uint32_t value, char fill) { return LastDigits(value, ByteDigits, fill); }

int DigitValue(char ch)
{
    const size_t i = DigitChars.find(ch);
    if (i == std::string_view::npos)
        return 16;
    // Small letters stand six places after their capitals: a is at 16 and gives 10.
    return int(i < 16 ? i : i - 6);
}

int32_t TextToNumber(std::string_view text, int radix)
{
    size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    // Unsigned, so that an overlong text wraps instead of overflowing; callers keep texts short.
    uint32_t result = 0;
    for (; i < text.size(); ++i) {
        const int d = DigitValue(text[i]);
        if (d >= radix)
            break;
        result = result * uint32_t(radix) + uint32_t(d);
    }
    return int32_t(result);
}
