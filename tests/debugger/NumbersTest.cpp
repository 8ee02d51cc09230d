/*
 * Checks how numbers become text and text becomes numbers in the debugger's radix. SetRadix sets
 * the shared Radix along with the digit counts for a byte and a word, and WordToText and
 * ByteToText depend on it. NumberToText, TextToNumber and DigitValue do not need it, since the
 * first two are given a radix and the last works without one.
 */
#include "DebuggerFixture.h"

namespace {

using NumbersTest = DebuggerTest;

// The counts are the digits the largest value needs. 65535 takes six digits in radix 9, as 9^5 is
// 59049, but five in radix 15, as 15^4 is 50625. Radixes outside 8 to 16 become 16.
TEST_F(NumbersTest, DigitCountsFollowTheRadixAndBadRadixesFallBackTo16)
{
    struct Case {
        int radix, expectRadix, byteDigits, wordDigits;
    };
    // clang-format off
    const Case cases[] = {
        {8, 8, 3, 6},    {9, 9, 3, 6},    {10, 10, 3, 5}, {12, 12, 3, 5}, {15, 15, 3, 5},
        {16, 16, 2, 4},  {7, 16, 2, 4},   {17, 16, 2, 4}, {0, 16, 2, 4},  {-8, 16, 2, 4},
    };
    // clang-format on
    for (const Case& c : cases) {
        SetRadix(c.radix);
        EXPECT_EQ(Radix, c.expectRadix) << c.radix;
        EXPECT_EQ(ByteDigits, c.byteDigits) << c.radix;
        EXPECT_EQ(WordDigits, c.wordDigits) << c.radix;
    }
}

// Eleven characters are enough for any 32-bit value in octal.
TEST_F(NumbersTest, NumberToTextIsElevenCharactersRightAligned)
{
    EXPECT_EQ(NumberToText(0x1234, 16, '0'), "00000001234");
    EXPECT_EQ(NumberToText(0, 10, ' '), "          0");
    EXPECT_EQ(NumberToText(0xFFFF, 8, ' '), "     177777");
    // Twelve binary digits do not fit: the leftmost are dropped.
    EXPECT_EQ(NumberToText(0xFFF, 2, '0'), "11111111111");
}

// A zero fill keeps the full width, while a space fill gives just the digits, with one 0 left for
// zero. Excess high digits are cut: 0x12345 becomes 2345.
TEST_F(NumbersTest, WordAndByteTexts)
{
    struct Case {
        int radix;
        uint32_t value;
        char fill;
        bool word;
        const char* text;
    };
    // clang-format off
    const Case cases[] = {
        {16, 0, '0', true, "0000"},      {16, 0, ' ', true, "0"},         {16, 0x0ABC, ' ', true, "ABC"},
        {16, 0x12345, '0', true, "2345"}, {8, 0x1234, '0', true, "011064"}, {8, 0xFF, '0', false, "377"},
        {10, 0x1234, '0', true, "04660"}, {10, 0xFFFF, ' ', true, "65535"}, {16, 0x0F, '0', false, "0F"},
        {16, 0x0F, ' ', false, "F"},     {10, 7, '0', false, "007"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SetRadix(c.radix);
        EXPECT_EQ(c.word ? WordToText(c.value, c.fill) : ByteToText(c.value, c.fill), c.text)
            << "radix " << c.radix << " value " << c.value;
    }
}

// 16 is no valid digit value in any radix up to 16, so one comparison with the radix rejects both
// foreign characters and digits that are too large.
TEST_F(NumbersTest, DigitValueAcceptsBothCasesAndGives16ForAnythingElse)
{
    EXPECT_EQ(DigitValue('0'), 0);
    EXPECT_EQ(DigitValue('9'), 9);
    EXPECT_EQ(DigitValue('A'), 10);
    EXPECT_EQ(DigitValue('a'), 10);
    EXPECT_EQ(DigitValue('F'), 15);
    EXPECT_EQ(DigitValue('f'), 15);
    for (char c : {'g', 'G', ' ', '-', '\0', '#'})
        EXPECT_EQ(DigitValue(c), 16) << int(c);
}

// Digits before the stop still count: "178" in radix 8 gives 1 * 8 + 7 = 15. A result of 0 does
// not tell a real zero from text without digits.
TEST_F(NumbersTest, TextToNumberStopsSilentlyAtTheFirstNonDigit)
{
    EXPECT_EQ(TextToNumber("  1a", 16), 26);
    EXPECT_EQ(TextToNumber("1A", 16), 26);
    EXPECT_EQ(TextToNumber("12G4", 16), 18);
    EXPECT_EQ(TextToNumber("", 16), 0);
    EXPECT_EQ(TextToNumber("-5", 10), 0);
    EXPECT_EQ(TextToNumber("A", 10), 0);
    EXPECT_EQ(TextToNumber("177777", 8), 0xFFFF);
    EXPECT_EQ(TextToNumber("178", 8), 15);
    EXPECT_EQ(TextToNumber("\t5", 10), 0); // only the space is skipped
}

} // namespace
