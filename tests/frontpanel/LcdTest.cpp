/*
 * Checks which pixels the Lcd class draws when bytes of DisplayRam change. The tables and helpers
 * at the top form a separate model of the picture: where each indicator, dot and digit lies, and
 * which artwork pixel it takes. Many tests start after one complete refresh, fill the buffer with
 * a sentinel colour, write DisplayRam, call RefreshStep and compare the buffer with the model, so
 * that both missing and needless drawing show. DisplayRam lives outside the fixture, so the
 * machine is cleared before the Lcd is reset and refreshed.
 */
#include "FakePictures.h"
#include "core/Def.h"
#include "frontpanel/Lcd.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <vector>

namespace {

using fake::Background;
using fake::Black;
using fake::Sentinel;

struct Rect {
    int X, Y, Width, Height;
    // The right and bottom edges are exclusive: {2, 10, 12, 12} holds x 2 to 13 and y 10 to 21.
    bool Contains(int x, int y) const { return x >= X && x < X + Width && y >= Y && y < Y + Height; }
};

// Byte is an index into DisplayRam and Mask the one bit that lights the indicator. Place is both
// its position on the LCD and the position of its lit picture in IndicatorStrip.
struct IndicatorPlace {
    int Byte, Mask;
    Rect Place;
};

// clang-format off
const IndicatorPlace IndicatorPlaces[] = {
    {0x00, 0x01, {2, 10, 12, 12}},   {0x00, 0x02, {3, 0, 15, 11}},    {0x08, 0x02, {19, 8, 8, 7}},
    {0x08, 0x04, {19, 15, 8, 7}},    {0x08, 0x08, {31, 11, 21, 11}},  {0x08, 0x10, {34, 0, 14, 11}},
    {0x10, 0x02, {55, 0, 15, 11}},   {0x10, 0x04, {55, 11, 15, 11}},  {0x10, 0x08, {72, 0, 15, 12}},
    {0x10, 0x10, {72, 11, 15, 11}},  {0x18, 0x08, {90, 0, 22, 11}},   {0x18, 0x10, {90, 11, 22, 12}},
    {0x20, 0x08, {114, 0, 9, 10}},   {0x20, 0x10, {114, 10, 9, 10}},  {0x28, 0x02, {125, 0, 10, 10}},
    {0x28, 0x04, {125, 10, 10, 10}}, {0x28, 0x08, {138, 0, 10, 10}},  {0x28, 0x10, {138, 10, 10, 10}},
    {0x50, 0x02, {209, 3, 9, 20}},   {0x58, 0x10, {241, 0, 15, 11}},
};
// clang-format on

const int DigitX[4] = {153, 172, 191, 219};
// (byte, bit) of segments a..g of each digit.
const int SegmentBits[4][7][2] = {
    {{0x38, 1}, {0x38, 0}, {0x30, 4}, {0x30, 3}, {0x30, 2}, {0x30, 0}, {0x30, 1}},
    {{0x40, 3}, {0x40, 2}, {0x40, 1}, {0x40, 0}, {0x38, 4}, {0x38, 2}, {0x38, 3}},
    {{0x50, 0}, {0x48, 4}, {0x48, 3}, {0x48, 2}, {0x48, 1}, {0x40, 4}, {0x48, 0}},
    {{0x58, 3}, {0x58, 2}, {0x58, 1}, {0x58, 0}, {0x50, 4}, {0x50, 2}, {0x50, 3}},
};
// Sheet x of the upper slice, indexed by a + 2b + 4f: with only segment a lit, index 1 gives x 75.
const int UpperX[8] = {105, 75, 45, 15, 90, 60, 30, 0};
// Serves both halves of the middle slice: the left is indexed by e + 2f + 4g, the right by b + 2c
// + 4g. Segment g crosses both halves, so it has weight 4 in each.
const int MiddleX[8] = {165, 135, 150, 120, 75, 15, 60, 0};
// Sheet x of the lower slice, indexed by c + 2d + 4e.
const int LowerX[8] = {105, 90, 75, 60, 45, 30, 15, 0};

// Rows count from 1, because row 0 of a cell's eight bytes holds indicator and digit bits instead
// of dots. Cell 5, row 3, bit 2 starts at x 110 + 6 = 116, y 32 + 8 = 40.
Rect DotRect(int cell, int row, int bit) { return {22 * cell + 3 * bit, 32 + 4 * (row - 1), 2, 3}; }

// The GlyphSheet pixel that position (dx, dy) of a digit showing code must come from.
QRgb DigitPixel(const QImage& sheet, int code, int dx, int dy)
{
    // Bit 0 of code is segment a and bit 6 is g. Code 0x10 lights only e: upper index 0 (x 105),
    // middle left index 1 (x 135), middle right index 0 (x 165), lower index 4 (x 45).
    auto s = [code](int segment) { return (code >> segment) & 1; };
    const int a = s(0), b = s(1), c = s(2), d = s(3), e = s(4), f = s(5), g = s(6);
    if (dy < 7)
        return sheet.pixel(UpperX[a + 2 * b + 4 * f] + dx, 44 + dy);
    if (dy < 14) {
        // The halves may come from different glyphs, but dx is not restarted at the split: the
        // right half reads columns 7 to 14 of its glyph.
        const int index = dx < 7 ? e + 2 * f + 4 * g : b + 2 * c + 4 * g;
        return sheet.pixel(MiddleX[index] + dx, 51 + dy - 7);
    }
    return sheet.pixel(LowerX[c + 2 * d + 4 * e] + dx, 58 + dy - 14);
}

// Returns the first wrong pixel as text, or an empty string when all 15 by 20 match, so comparing
// with "" prints the place of a failure.
std::string CheckDigit(const QImage& buffer, const QImage& sheet, int x, int code)
{
    for (int dy = 0; dy < 20; ++dy)
        for (int dx = 0; dx < 15; ++dx)
            if (buffer.pixel(x + dx, dy) != DigitPixel(sheet, code, dx, dy))
                return "code " + std::to_string(code) + ": pixel (" + std::to_string(x + dx) + ", " +
                       std::to_string(dy) + ")";
    return {};
}

class LcdTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ClearMachine();
        lcd.ResetForShow();
        // This first refresh draws everything, so later refreshes in a test draw only what differs
        // from a cleared DisplayRam.
        ASSERT_TRUE(lcd.RefreshStep());
    }

    // Overwrites the picture without telling the Lcd, which still takes its elements as drawn. Any
    // pixel that is no longer sentinel was therefore drawn by a later refresh.
    void Scribble() { pictures.LcdBuffer.fill(Sentinel); }

    // The five dots of a character row as the buffer shows them; 0xFF if any is neither lit nor dark.
    uint8_t DotsShown(int cell, int row) const
    {
        uint8_t dots = 0;
        for (int bit = 0; bit < 5; ++bit) {
            const Rect r = DotRect(cell, row, bit);
            // A dot counts as lit or dark only if all six of its pixels agree. Real results stay
            // within 0x1F, so 0xFF cannot be mistaken for one.
            if (fake::CheckFlat(pictures.LcdBuffer, r.X, r.Y, r.Width, r.Height, Black).empty())
                dots |= uint8_t(1 << bit);
            else if (!fake::CheckFlat(pictures.LcdBuffer, r.X, r.Y, r.Width, r.Height, Background).empty())
                return 0xFF;
        }
        return dots;
    }

    // Every pixel of the buffer is sentinel except the dots of the given rows (byte index -> dots).
    std::string CheckOnlyRowsDrawn(const std::map<int, uint8_t>& rows) const
    {
        for (int y = 0; y < LcdHeight; ++y)
            for (int x = 0; x < LcdWidth; ++x) {
                QRgb expected = Sentinel;
                // The key splits into cell and row: 43 is cell 5, row 3.
                for (const auto& [n, dots] : rows)
                    for (int bit = 0; bit < 5; ++bit)
                        if (DotRect(n / 8, n % 8, bit).Contains(x, y))
                            expected = (dots >> bit) & 1 ? Black : Background;
                if (pictures.LcdBuffer.pixel(x, y) != expected)
                    return "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ")";
            }
        return {};
    }

    // Must be declared before lcd, since members are initialised in this order and lcd is built
    // from it.
    FacePictures pictures = fake::MakePictures();
    Lcd lcd{pictures};
};

// Does without the fixture, whose SetUp would already have used up the first refresh. The reset
// alone leaves a plain background; the refresh then has to cover each element and leave the
// sentinel between them.
TEST(LcdFirstRefresh, DrawsEveryElementAndNeverTheGaps)
{
    ClearMachine();
    FacePictures pictures = fake::MakePictures();
    Lcd lcd{pictures};
    lcd.ResetForShow();
    EXPECT_EQ(fake::CheckFlat(pictures.LcdBuffer, 0, 0, LcdWidth, LcdHeight, Background), "");
    pictures.LcdBuffer.fill(Sentinel);
    ASSERT_TRUE(lcd.RefreshStep());
    const QImage& buffer = pictures.LcdBuffer;
    for (int y = 0; y < LcdHeight; ++y)
        for (int x = 0; x < LcdWidth; ++x) {
            QRgb expected = Sentinel;
            for (const IndicatorPlace& i : IndicatorPlaces)
                if (i.Place.Contains(x, y))
                    expected = Background;
            for (int cell = 0; cell < 12; ++cell)
                for (int row = 1; row <= 7; ++row)
                    for (int bit = 0; bit < 5; ++bit)
                        if (DotRect(cell, row, bit).Contains(x, y))
                            expected = Background;
            // A digit with no segment lit is still copied from the sheet, as code 0, and not
            // filled with the background.
            for (int d = 0; d < 4; ++d)
                if (Rect{DigitX[d], 0, 15, 20}.Contains(x, y))
                    expected = DigitPixel(pictures.GlyphSheet, 0, x - DigitX[d], y);
            ASSERT_EQ(buffer.pixel(x, y), expected) << "at (" << x << ", " << y << ")";
        }
    EXPECT_FALSE(lcd.RefreshStep());
}

TEST_F(LcdTest, RowRedrawsAllFiveDotsAndOnlyThem)
{
    Scribble();
    // 0x15 lights bits 0, 2 and 4; dots 1 and 3 must be drawn too, in the background colour.
    DisplayRam[8 * 5 + 3] = 0x15;
    DisplayRam[8 * 11 + 7] = 0x10; // rightmost, lowest dot: x 254..255, y 56..58
    ASSERT_TRUE(lcd.RefreshStep());
    EXPECT_EQ(CheckOnlyRowsDrawn({{8 * 5 + 3, 0x15}, {8 * 11 + 7, 0x10}}), "");
    EXPECT_EQ(pictures.LcdBuffer.pixel(255, 58), Black);
}

TEST_F(LcdTest, UnshownRowBitsStillCountAsAChange)
{
    Scribble();
    // Only bits 5 to 7 are set, above the five dots, so the row is drawn again but stays dark.
    DisplayRam[8 * 2 + 4] = 0xE0;
    ASSERT_TRUE(lcd.RefreshStep());
    EXPECT_EQ(CheckOnlyRowsDrawn({{8 * 2 + 4, 0x00}}), "");
}

TEST_F(LcdTest, NothingChangedDrawsNothing)
{
    Scribble();
    DisplayRam[0x60] = 0x05; // the cursor moves, but in its dark phase
    DisplayRam[0x61] = 0xFF; // not shown
    DisplayRam[0x30] = 0xE0; // digit byte, but no digit bit
    EXPECT_FALSE(lcd.RefreshStep());
    EXPECT_EQ(fake::CheckFlat(pictures.LcdBuffer, 0, 0, LcdWidth, LcdHeight, Sentinel), "");
    // A cursor on a cell that does not exist draws nothing in its lit phase either.
    DisplayRam[0x60] = 0x1D;
    // Moves the cursor from its dark to its lit phase. The low four bits of 0x1D name cell 13,
    // while the last cell is 11.
    lcd.CursorStep();
    EXPECT_FALSE(lcd.RefreshStep());
    EXPECT_EQ(fake::CheckFlat(pictures.LcdBuffer, 0, 0, LcdWidth, LcdHeight, Sentinel), "");
}

// The low four bits of the control byte give the cell and bit 4 picks underline over block: 0x13
// is an underline on cell 3. All cells are checked in each case, so a cursor left behind by the
// previous case would show.
TEST_F(LcdTest, CursorFormsAndHiddenCells)
{
    struct Case {
        uint8_t Control;
        uint8_t Phase;
        int Cell; // -1: no cursor anywhere
        uint8_t RowsOneToSix, RowSeven;
    };
    // clang-format off
    const Case cases[] = {
        {0x03, 1, 3, 0x1F, 0x1F}, // block
        {0x13, 1, 3, 0x00, 0x1F}, // underline hides the cell's own dots
        {0xE3, 1, 3, 0x1F, 0x1F}, // bits 5..7 ignored
        {0x03, 0, -1, 0, 0},      // dark phase shows the content
        {0x0B, 1, 11, 0x1F, 0x1F},
        {0x0C, 1, -1, 0, 0},      {0x0F, 1, -1, 0, 0}, {0x1C, 1, -1, 0, 0}, {0x1F, 1, -1, 0, 0},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE("control " + std::to_string(c.Control) + " phase " + std::to_string(c.Phase));
        // Neither 0x0A nor 0x15 equals a cursor row (0x00 or 0x1F), so content and cursor cannot
        // be confused.
        for (int cell = 0; cell < 12; ++cell)
            for (int row = 1; row <= 7; ++row)
                DisplayRam[8 * cell + row] = uint8_t(row % 2 ? 0x0A : 0x15);
        DisplayRam[0x60] = c.Control;
        lcd.CursorPhase = c.Phase;
        // The result is not checked, as neighbouring cases such as 0x0C and 0x0F show the same
        // dots.
        lcd.RefreshStep();
        for (int cell = 0; cell < 12; ++cell)
            for (int row = 1; row <= 7; ++row) {
                uint8_t expected = DisplayRam[8 * cell + row];
                if (cell == c.Cell)
                    expected = row == 7 ? c.RowSeven : c.RowsOneToSix;
                ASSERT_EQ(DotsShown(cell, row), expected) << "cell " << cell << " row " << row;
            }
    }
}

TEST_F(LcdTest, CursorBlinksWithoutAnyMemoryChange)
{
    // Control byte 0 puts a block cursor on cell 0 until the firmware writes it.
    lcd.CursorStep();
    ASSERT_TRUE(lcd.RefreshStep());
    for (int row = 1; row <= 7; ++row)
        EXPECT_EQ(DotsShown(0, row), 0x1F);
    lcd.CursorStep();

    for (int row = 1; row <= 7; ++row)
        DisplayRam[8 * 4 + row] = 0x04;
    // An underline on cell 4. The refresh in the dark phase draws the cell's content first, so
    // that after Scribble the phase is the only thing left to change.
    DisplayRam[0x60] = 0x14;
    lcd.RefreshStep();
    lcd.CursorStep();
    Scribble();
    ASSERT_TRUE(lcd.RefreshStep());
    std::map<int, uint8_t> underline;
    for (int row = 1; row <= 7; ++row)
        underline[8 * 4 + row] = row == 7 ? 0x1F : 0x00;
    EXPECT_EQ(CheckOnlyRowsDrawn(underline), "");
    lcd.CursorStep();
    ASSERT_TRUE(lcd.RefreshStep());
    for (int row = 1; row <= 7; ++row)
        EXPECT_EQ(DotsShown(4, row), 0x04);
}

// Indicators of one byte are drawn in table order, so where two rectangles share a row (bytes
// 0x00 and 0x10) the later one decides its pixels.
void ApplyIndicators(QImage& image, const QImage& strip, const std::vector<int>& bytes, const uint8_t* values)
{
    // The table is the outer loop, so its order holds whatever the order of bytes. Both indicators
    // of byte 0x00 cover row 10 at x 3 to 13; with 0x01 lit and 0x02 dark, those pixels end as
    // background.
    for (const IndicatorPlace& i : IndicatorPlaces)
        for (int n : bytes)
            if (i.Byte == n) {
                const Rect& r = i.Place;
                for (int y = r.Y; y < r.Y + r.Height; ++y)
                    for (int x = r.X; x < r.X + r.Width; ++x)
                        image.setPixel(x, y, values[n] & i.Mask ? strip.pixel(x, y) : Background);
            }
}

std::string CheckIndicators(const QImage& buffer, const QImage& strip, const std::vector<int>& bytes,
                            const uint8_t* values)
{
    // Starting from a copy of the buffer makes pixels outside the chosen indicators equal to
    // themselves, so only the indicators are really compared.
    QImage expected = buffer.copy();
    ApplyIndicators(expected, strip, bytes, values);
    return fake::CheckCopied(buffer, 0, 0, expected, 0, 0, LcdWidth, IndicatorStripHeight);
}

TEST_F(LcdTest, EachIndicatorLitAndDark)
{
    const std::vector<int> bytes = {0x00, 0x08, 0x10, 0x18, 0x20, 0x28, 0x50, 0x58};
    for (const IndicatorPlace& lit : IndicatorPlaces) {
        SCOPED_TRACE("byte " + std::to_string(lit.Byte) + " mask " + std::to_string(lit.Mask));
        DisplayRam[lit.Byte] = uint8_t(lit.Mask);
        lcd.RefreshStep();
        // Compares all indicators, not just the lit one, so a bit that lights a wrong neighbour
        // fails as well.
        EXPECT_EQ(CheckIndicators(pictures.LcdBuffer, pictures.IndicatorStrip, bytes, DisplayRam), "");
        DisplayRam[lit.Byte] = 0;
        lcd.RefreshStep();
        EXPECT_EQ(CheckIndicators(pictures.LcdBuffer, pictures.IndicatorStrip, bytes, DisplayRam), "");
    }
    for (int n : bytes)
        DisplayRam[n] = 0x1F;
    lcd.RefreshStep();
    EXPECT_EQ(CheckIndicators(pictures.LcdBuffer, pictures.IndicatorStrip, bytes, DisplayRam), "");
}

TEST_F(LcdTest, UnshownBitsOfAnIndicatorByteRedrawItsIndicatorsOnly)
{
    DisplayRam[0x08] = 0x02;
    lcd.RefreshStep();
    Scribble();
    // Bit 1 stays set and only bits 5 to 7 change. All four indicators of the byte are drawn
    // again, the first lit and the others dark.
    DisplayRam[0x08] = 0xE2;
    ASSERT_TRUE(lcd.RefreshStep());
    QImage expected = fake::Plain(LcdWidth, LcdHeight, Sentinel);
    ApplyIndicators(expected, pictures.IndicatorStrip, {0x08}, DisplayRam);
    EXPECT_EQ(fake::CheckCopied(pictures.LcdBuffer, 0, 0, expected, 0, 0, LcdWidth, LcdHeight), "");
}

TEST_F(LcdTest, EverySegmentCodeComposesItsFourSlices)
{
    for (int code = 0; code < 128; ++code) {
        // Calls the drawing directly, without DisplayRam or the check for changes, so all 128
        // codes can be tried on one digit.
        lcd.DrawSegmentDigit(DigitX[2], uint8_t(code));
        ASSERT_EQ(CheckDigit(pictures.LcdBuffer, pictures.GlyphSheet, DigitX[2], code), "");
    }
}

TEST_F(LcdTest, EachSegmentBitReachesItsDigit)
{
    for (int d = 0; d < 4; ++d)
        for (int s = 0; s < 7; ++s) {
            SCOPED_TRACE("digit " + std::to_string(d + 1) + " segment " + std::to_string(s));
            DisplayRam[SegmentBits[d][s][0]] = uint8_t(1 << SegmentBits[d][s][1]);
            lcd.RefreshStep();
            for (int other = 0; other < 4; ++other)
                ASSERT_EQ(CheckDigit(pictures.LcdBuffer, pictures.GlyphSheet, DigitX[other], other == d ? 1 << s : 0),
                          "");
            // Cleared without a refresh: the next pass's refresh must remove this segment and show
            // the new one together.
            DisplayRam[SegmentBits[d][s][0]] = 0;
        }
}

TEST_F(LcdTest, DigitIsNotRedrawnWhenOnlyOtherBitsOfItsBytesChange)
{
    Scribble();
    DisplayRam[0x38] = 0x10; // segment e of digit 2; the byte also holds a and b of digit 1
    ASSERT_TRUE(lcd.RefreshStep());
    EXPECT_EQ(fake::CheckFlat(pictures.LcdBuffer, DigitX[0], 0, 15, 20, Sentinel), "");
    // Here 0x10 is the segment code for e, not the byte written above; the two are equal only
    // because e of digit 2 sits at bit 4.
    EXPECT_EQ(CheckDigit(pictures.LcdBuffer, pictures.GlyphSheet, DigitX[1], 0x10), "");

    Scribble();
    DisplayRam[0x50] = 0x02; // the indicator of byte 0x50, which also holds bits of digits 3 and 4
    ASSERT_TRUE(lcd.RefreshStep());
    EXPECT_EQ(fake::CheckFlat(pictures.LcdBuffer, DigitX[2], 0, 15, 20, Sentinel), "");
    EXPECT_EQ(fake::CheckFlat(pictures.LcdBuffer, DigitX[3], 0, 15, 20, Sentinel), "");
    EXPECT_EQ(fake::CheckCopied(pictures.LcdBuffer, 209, 3, pictures.IndicatorStrip, 209, 3, 9, 20), "");
}

TEST(LcdPictures, MissingArtworkShowsBlankAndStaysInside)
{
    ClearMachine();
    FacePictures pictures = fake::MakePictures();
    pictures.GlyphSheet = QImage(10, 10, QImage::Format_RGB32); // a digits.bmp far too small
    // Black differs from the expected background, so any pixel taken from this sheet would show.
    pictures.GlyphSheet.fill(Black);
    pictures.IndicatorStrip = fake::Plain(LcdWidth, IndicatorStripHeight, 0xFFFFFFFF); // blank face
    Lcd lcd{pictures};
    lcd.ResetForShow();
    // The 0x61 bytes run from 0x00 through the cursor control byte 0x60. There 0x1F names cell 15,
    // which does not exist, so no cursor appears.
    std::memset(DisplayRam, 0x1F, 0x61); // 0xFF would equal LastDrawn after the reset
    ASSERT_TRUE(lcd.RefreshStep());
    EXPECT_EQ(fake::CheckFlat(pictures.LcdBuffer, 241, 0, 15, 11, 0xFFFFFFFF), "");
    EXPECT_EQ(fake::CheckFlat(pictures.LcdBuffer, DigitX[3], 0, 15, 20, Background), "");
}

} // namespace
