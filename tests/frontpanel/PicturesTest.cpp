// The pictures the build draws (face.bmp and digits.bmp): every place the front panel relies on is
// where it looks, the seven-segment slices put together every segment code, and the renderer and the
// watch draw from the pictures exactly what was drawn there for them.
#include "core/Def.h"
#include "core/DisplayMap.h"
#include "keypad/KeyAreas.h"
#include "keypad/Keys.h"
#include "frontpanel/Lcd.h"
#include "frontpanel/Watch.h"
#include "tools/make-pictures/Artwork.h"
#include "tools/make-pictures/KeyLegends.h"

#include <QColor>
#include <QFile>
#include <QImage>
#include <QString>
#include <array>
#include <bitset>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

namespace {

using namespace FaceLayout;
using namespace Artwork;

// A digit's pixels are numbered row by row, so i % SegmentDigitWidth gives the column and i /
// SegmentDigitWidth the row. With the width of 15, bit 32 is column 2 of row 2.
constexpr int DigitPixels = SegmentDigitWidth * SegmentDigitHeight;
using DigitMask = std::bitset<DigitPixels>;

// An unset variable gives an empty string, which LoadPicture turns into a null image.
QString FolderFromEnvironment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? QString::fromLocal8Bit(value) : QString();
}

QImage LoadPicture(const char* name)
{
    const QString folder = FolderFromEnvironment("PV27_BINARY_DIR");
    // Without this check an unset variable would make the path start at /assets in the root of the
    // file system.
    if (folder.isEmpty())
        return {};
    // A file that is absent or unreadable stays a null image through the conversion, so SetUp
    // needs only isNull(). The common format matters because QImage's == also compares formats.
    return QImage(folder + "/assets/" + name).convertToFormat(QImage::Format_RGB32);
}

// The alpha byte is forced to 0xFF so that only red, green and blue decide.
bool IsBackground(QRgb pixel) { return (pixel | 0xFF000000) == LcdBackground; }

bool IsBlank(const QImage& image, int x, int y, int width, int height)
{
    for (int row = y; row < y + height; ++row)
        for (int column = x; column < x + width; ++column)
            if (!IsBackground(image.pixel(column, row)))
                return false;
    return true;
}

// The right and bottom edges are exclusive: X = 10 with Width = 5 holds columns 10 to 14, so
// rectangles that merely touch share no pixel.
bool Inside(const Rect& r, int x, int y) { return x >= r.X && x < r.X + r.Width && y >= r.Y && y < r.Y + r.Height; }

// The UTF-8 text of a code page 1251 capital 0xC0..0xDF.
std::string CyrillicCapital(int code)
{
    // The 32 capitals lie in the same order in both encodings, so a fixed shift is enough. For
    // example 0xC1 becomes U+0411, and the two UTF-8 bytes are 0xD0 and 0x91.
    const int unicode = 0x410 + code - 0xC0;
    return {char(0xC0 | unicode >> 6), char(0x80 | (unicode & 0x3F))};
}

class PicturesTest : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so the tests can read pixels of both
    // pictures without checking for null again.
    void SetUp() override
    {
        Face = LoadPicture("face.bmp");
        Digits = LoadPicture("digits.bmp");
        ASSERT_FALSE(Face.isNull()) << "face.bmp not found under $PV27_BINARY_DIR/assets (the pictures target draws it)";
        ASSERT_FALSE(Digits.isNull()) << "digits.bmp not found under $PV27_BINARY_DIR/assets";
    }

    // The pictures as the main window holds them after loading the two files.
    FacePictures LoadedPictures() const
    {
        // QImage shares its pixels until one copy is written to, so a test may draw into the
        // returned pictures while Face and Digits stay as loaded and serve as the reference.
        FacePictures p;
        p.FaceBuffer = Face;
        p.GlyphSheet = Digits;
        p.IndicatorStrip = Face.copy(LcdX, LcdY, LcdWidth, IndicatorStripHeight);
        p.WatchBuffer = Face.copy(WatchX, WatchY, WatchWidth, WatchHeight);
        // A new QImage has uninitialised pixels; the tests that use an Lcd call ResetForShow
        // before they draw or compare.
        p.LcdBuffer = QImage(LcdWidth, LcdHeight, QImage::Format_RGB32);
        p.LcdBackground = Face.pixel(LcdBackgroundX, LcdBackgroundY);
        return p;
    }

    // Puts a digit together from the sheet as the slice tables say; bit y * 15 + x is set where the
    // composed digit is not background.
    DigitMask Compose(int code) const
    {
        const auto bit = [code](Segment s) { return code >> s & 1; };
        // Three segments make an index from 0 to 7, the first one being the lowest bit: with the
        // first and third lit it is 1 + 4 = 5. The array reference makes the compiler refuse a
        // list of any other length.
        const auto index = [&](const Segment(&segments)[3]) {
            return bit(segments[0]) + 2 * bit(segments[1]) + 4 * bit(segments[2]);
        };
        const int upper = UpperSlices[index(UpperIndexSegments)];
        const int middleLeft = MiddleSlices[index(MiddleLeftIndexSegments)];
        // Both halves of the middle band use the same table, each with its own segments. The right
        // half still adds the digit's own x, so it reads its slice from column MiddleLeftWidth on,
        // not from column 0.
        const int middleRight = MiddleSlices[index(MiddleRightIndexSegments)];
        const int lower = LowerSlices[index(LowerIndexSegments)];
        DigitMask lit;
        for (int y = 0; y < SegmentDigitHeight; ++y)
            for (int x = 0; x < SegmentDigitWidth; ++x) {
                // The digit is three bands: rows 0 to 6, 7 to 13, and the rest. Each band counts
                // its rows from its own slice's top, so row 9 reads MiddleSliceY + 2.
                QRgb pixel;
                if (y < 7)
                    pixel = Digits.pixel(upper + x, UpperSliceY + y);
                else if (y < 14)
                    pixel = Digits.pixel((x < MiddleLeftWidth ? middleLeft : middleRight) + x, MiddleSliceY + y - 7);
                else
                    pixel = Digits.pixel(lower + x, LowerSliceY + y - 14);
                lit[std::size_t(y * SegmentDigitWidth + x)] = !IsBackground(pixel);
            }
        return lit;
    }

    QImage Face, Digits;
};

TEST_F(PicturesTest, HaveTheirSizesAndOneLcdBackground)
{
    EXPECT_EQ(Face.size(), QSize(FaceWidth, FaceHeight));
    EXPECT_EQ(Digits.size(), QSize(GlyphSheetWidth, GlyphSheetHeight));
    EXPECT_TRUE(IsBackground(Face.pixel(LcdBackgroundX, LcdBackgroundY)));
    // The sheet lies on the same background: its corner below the lower slices holds nothing.
    EXPECT_TRUE(IsBackground(Digits.pixel(GlyphSheetWidth - 1, GlyphSheetHeight - 1)));
    // The strip's rows are left out because the drawn face carries the indicators there lit; the
    // LCD beneath them must be bare.
    EXPECT_TRUE(IsBlank(Face, LcdX, LcdY + IndicatorStripHeight, LcdWidth, LcdHeight - IndicatorStripHeight));
}

// The check goes both ways: each lit pixel must lie in exactly one indicator rectangle, and each
// rectangle must hold at least one lit pixel.
TEST_F(PicturesTest, UpperStripShowsEveryIndicatorAndNothingElse)
{
    for (int y = 0; y < IndicatorStripHeight; ++y)
        for (int x = 0; x < LcdWidth; ++x) {
            if (IsBackground(Face.pixel(LcdX + x, LcdY + y)))
                continue;
            // A count of 0 is a lit pixel that belongs to no indicator, 2 or more an overlap.
            int owners = 0;
            for (const Rect& place : IndicatorPlaces)
                owners += Inside(place, x, y);
            // A lit pixel where two rectangles meet would be cut off when the other one goes dark.
            EXPECT_EQ(owners, 1) << "lit pixel (" << x << ", " << y << ") of the strip";
        }
    for (int i = 0; i < DisplayMap::IndicatorCount; ++i) {
        // The two tables are parallel: entry i of IndicatorPlaces is the place of entry i of
        // Indicators, so they must be reordered together.
        const DisplayMap::Indicator& n = DisplayMap::Indicators[i];
        const Rect& place = IndicatorPlaces[i];
        EXPECT_FALSE(IsBlank(Face, LcdX + place.X, LcdY + place.Y, place.Width, place.Height))
            << "indicator of byte " << int(n.Byte) << " mask " << int(n.Mask);
    }
}

// The seven single-segment codes are composed first and then serve as the reference: each of the
// 128 codes must be exactly the union of its segments' pixels.
TEST_F(PicturesTest, EverySegmentCodeComposesExactlyItsSegments)
{
    EXPECT_TRUE(Compose(0).none());
    std::array<DigitMask, SegmentCount> single;
    for (int s = 0; s < SegmentCount; ++s) {
        single[s] = Compose(1 << s);
        EXPECT_TRUE(single[s].any()) << "segment " << s;
        // Running t only below s compares each pair once.
        for (int t = 0; t < s; ++t)
            EXPECT_TRUE((single[s] & single[t]).none()) << "segments " << t << " and " << s << " overlap";
    }
    for (int code = 0; code < 128; ++code) {
        DigitMask expected;
        // Code 5, for instance, has bits 0 and 2 set, so it must equal single[0] | single[2].
        for (int s = 0; s < SegmentCount; ++s)
            if (code >> s & 1)
                expected |= single[s];
        // The exclusive or catches both kinds of error, a pixel missing from the composed digit
        // and one too many.
        const DigitMask wrong = Compose(code) ^ expected;
        // Finds the first differing pixel for the message. Without a difference it stops at the
        // size of the mask, and the message is not built.
        std::size_t first = 0;
        while (first < wrong.size() && !wrong[first])
            ++first;
        ASSERT_TRUE(wrong.none()) << "code 0x" << std::hex << code << std::dec << " differs at pixel ("
                                  << first % SegmentDigitWidth << ", " << first / SegmentDigitWidth << ")";
    }

    // Each segment stands where its letter says: a over g over d, f over e on the left, b over c on
    // the right.
    const auto rows = [&](Segment s, bool last) {
        // Bits run from the top row down, so the first hit is the topmost row; with last set,
        // later hits overwrite it and the bottom row remains.
        int found = -1;
        for (int i = 0; i < DigitPixels; ++i)
            if (single[s][std::size_t(i)] && (found < 0 || last))
                found = i / SegmentDigitWidth;
        return found;
    };
    // The mean column of the segment's pixels, rounded down: columns 2, 3 and 3 give 8 / 3 = 2.
    const auto columns = [&](Segment s) {
        int sum = 0, count = 0;
        for (int i = 0; i < DigitPixels; ++i)
            if (single[s][std::size_t(i)])
                sum += i % SegmentDigitWidth, ++count;
        return sum / count;
    };
    // Comparing the last row of the upper segment with the first row of the lower one demands that
    // they share no row, not just that one is higher on average.
    EXPECT_LT(rows(SegA, true), rows(SegG, false));
    EXPECT_LT(rows(SegG, true), rows(SegD, false));
    EXPECT_LT(rows(SegF, true), rows(SegE, false));
    EXPECT_LT(rows(SegB, true), rows(SegC, false));
    EXPECT_LT(columns(SegF), columns(SegB));
    EXPECT_LT(columns(SegE), columns(SegC));
}

TEST_F(PicturesTest, RendererComposesTheSameDigits)
{
    ClearMachine();
    FacePictures p = LoadedPictures();
    Lcd lcd(p);
    lcd.ResetForShow();
    const int x0 = SegmentDigitX[0];
    for (int code = 0; code < 128; ++code) {
        // The codes are drawn over one another with no clearing between them, so each draw must
        // also darken what the last one lit: going from code 7 to 8, segments 0 to 2 have to
        // vanish.
        lcd.DrawSegmentDigit(x0, uint8_t(code));
        const DigitMask expected = Compose(code);
        for (int i = 0; i < DigitPixels; ++i) {
            const int x = i % SegmentDigitWidth, y = i / SegmentDigitWidth;
            ASSERT_EQ(!IsBackground(p.LcdBuffer.pixel(x0 + x, y)), expected[std::size_t(i)])
                << "code 0x" << std::hex << code << std::dec << " pixel (" << x << ", " << y << ")";
        }
    }
}

TEST_F(PicturesTest, RendererLightsEachIndicatorAtItsRectangle)
{
    for (int i = 0; i < DisplayMap::IndicatorCount; ++i) {
        const DisplayMap::Indicator& n = DisplayMap::Indicators[i];
        const Rect& place = IndicatorPlaces[i];
        // Machine, pictures and Lcd are set up anew for each indicator, so nothing lit in an
        // earlier round can hide a wrong or missing one.
        ClearMachine();
        FacePictures p = LoadedPictures();
        Lcd lcd(p);
        lcd.ResetForShow();
        DisplayRam[n.Byte] = n.Mask;
        lcd.RenderLcd();
        for (int y = 0; y < IndicatorStripHeight; ++y)
            for (int x = 0; x < LcdWidth; ++x) {
                // Inside the rectangle the pixels must match the strip cut from the face, its
                // background pixels included; everywhere else in the strip's rows must be dark.
                const QRgb expected = Inside(place, x, y) ? p.IndicatorStrip.pixel(x, y) : LcdBackground;
                ASSERT_EQ(p.LcdBuffer.pixel(x, y) | 0xFF000000, expected | 0xFF000000)
                    << "byte " << int(n.Byte) << " mask " << int(n.Mask) << " at (" << x << ", " << y << ")";
            }
    }
}

TEST_F(PicturesTest, WatchGlyphsAreWhereTheWatchTakesThem)
{
    for (bool large : {true, false}) {
        const int width = large ? LargeGlyphWidth : SmallGlyphWidth;
        const int height = large ? LargeGlyphHeight : SmallGlyphHeight;
        const int y = large ? LargeGlyphY : SmallGlyphY;
        for (int n = 0; n < 10; ++n) {
            EXPECT_FALSE(IsBlank(Digits, width * n, y, width, height)) << (large ? "large " : "small ") << n;
            // Each digit is compared with the smaller ones only, which covers every pair once.
            for (int m = 0; m < n; ++m)
                EXPECT_NE(Digits.copy(width * n, y, width, height), Digits.copy(width * m, y, width, height))
                    << (large ? "large " : "small ") << m << " and " << n << " look alike";
        }
        // The blank is a cell of the same row, reached by the same width step as the digits.
        EXPECT_TRUE(IsBlank(Digits, width * BlankGlyph, y, width, height)) << (large ? "large" : "small") << " blank";
    }
    EXPECT_TRUE(IsBlank(Digits, SeparatorDarkX, SeparatorSheetY, SeparatorWidth, SeparatorHeight));
    EXPECT_FALSE(IsBlank(Digits, SeparatorLitX, SeparatorSheetY, SeparatorWidth, SeparatorHeight));
    for (int day = 0; day < 7; ++day) {
        const int x = MarkerSheetX + DayOffsets[day];
        EXPECT_FALSE(IsBlank(Digits, x, MarkerSheetY, MarkerSize, MarkerSize)) << "day " << day;
        // Cells of neighbouring days share columns; lit there, a marker would carry a piece of
        // its neighbour along.
        if (day < 6 && DayOffsets[day + 1] < DayOffsets[day] + MarkerSize) {
            // With offsets 0 and 10 and a marker 12 wide, for example, 2 columns are shared,
            // starting at the later day's offset.
            const int shared = DayOffsets[day] + MarkerSize - DayOffsets[day + 1];
            EXPECT_TRUE(IsBlank(Digits, MarkerSheetX + DayOffsets[day + 1], MarkerSheetY, shared, MarkerSize))
                << "days " << day << " and " << day + 1;
        }
    }
}

TEST_F(PicturesTest, FaceShowsTheWatchUndrivenWithItsSeparatorLit)
{
    const QImage watch = Face.copy(WatchX, WatchY, WatchWidth, WatchHeight);
    for (int x : LargeDigitX)
        for (int y = 0; y < LargeGlyphHeight; ++y)
            for (int column = x; column < x + LargeGlyphWidth; ++column) {
                // The separator's rectangle may reach into a large digit's cell, so its pixels are
                // exempt here and compared with the lit picture of the sheet at the end.
                const bool separator = Inside({SeparatorX, SeparatorY, SeparatorWidth, SeparatorHeight}, column, y);
                ASSERT_TRUE(separator || IsBackground(watch.pixel(column, y))) << "(" << column << ", " << y << ")";
            }
    for (int x : SmallDigitX)
        EXPECT_TRUE(IsBlank(watch, x, SmallDigitY, SmallGlyphWidth, SmallGlyphHeight)) << "small digit at " << x;
    EXPECT_TRUE(IsBlank(watch, MarkerStripX, MarkerStripY, MarkerStripWidth, MarkerSize));
    EXPECT_EQ(watch.copy(SeparatorX, SeparatorY, SeparatorWidth, SeparatorHeight),
              Digits.copy(SeparatorLitX, SeparatorSheetY, SeparatorWidth, SeparatorHeight));
}

TEST_F(PicturesTest, WatchDrawsTheGlyphsOfTheLayout)
{
    FacePictures p = LoadedPictures();
    Watch watch(p);
    // Wednesday 12:34:56, in the dark half of the second.
    ASSERT_TRUE(watch.UpdateWatch(0, {2007, 3, 7, 12, 34, 56, 100, 4}));

    // The expected picture starts from the face, so the comparison also proves that the watch
    // leaves every pixel outside the pasted cells alone.
    QImage expected = Face.copy(WatchX, WatchY, WatchWidth, WatchHeight);
    const auto paste = [&](int x, int y, int sheetX, int sheetY, int width, int height) {
        for (int row = 0; row < height; ++row)
            for (int column = 0; column < width; ++column)
                expected.setPixel(x + column, y + row, Digits.pixel(sheetX + column, sheetY + row));
    };
    // Glyph n starts at n times the glyph width, so the digit 3 is taken from LargeGlyphWidth * 3.
    const int large[4] = {1, 2, 3, 4};
    for (int n = 0; n < 4; ++n)
        paste(LargeDigitX[n], 0, LargeGlyphWidth * large[n], LargeGlyphY, LargeGlyphWidth, LargeGlyphHeight);
    paste(SmallDigitX[0], SmallDigitY, SmallGlyphWidth * 5, SmallGlyphY, SmallGlyphWidth, SmallGlyphHeight);
    paste(SmallDigitX[1], SmallDigitY, SmallGlyphWidth * 6, SmallGlyphY, SmallGlyphWidth, SmallGlyphHeight);
    // Pasted after the large digits, because their cells may cover the separator's place and would
    // overwrite it.
    paste(SeparatorX, SeparatorY, SeparatorDarkX, SeparatorSheetY, SeparatorWidth, SeparatorHeight);
    // DayOffsets counts from Monday as 0. The same offset applies in the sheet and in the watch's
    // marker strip.
    const int wednesday = DayOffsets[2];
    paste(MarkerStripX + wednesday, MarkerStripY, MarkerSheetX + wednesday, MarkerSheetY, MarkerSize, MarkerSize);
    EXPECT_EQ(p.WatchBuffer.convertToFormat(QImage::Format_RGB32), expected);
}

TEST_F(PicturesTest, EveryKeyCarriesALegibleLegend)
{
    for (int key = 1; key <= FaceKeyCount; ++key) {
        const KeyRectangle r = KeyRectangleOf(key);
        // The start values are the wrong way round on purpose, so that the first pixel replaces
        // both.
        int darkest = 255, lightest = 0;
        // A margin of 3 pixels keeps the key's edge out of the measurement, so the contrast has to
        // come from inside the key. Dark on light and light on dark both pass.
        for (int y = r.Y + 3; y < r.Y + r.Height - 3; ++y)
            for (int x = r.X + 3; x < r.X + r.Width - 3; ++x) {
                const int lightness = QColor(Face.pixel(x, y)).lightness();
                darkest = std::min(darkest, lightness);
                lightest = std::max(lightest, lightness);
            }
        EXPECT_GE(lightest - darkest, 120) << "key " << key;
    }
}

TEST_F(PicturesTest, LegendsSayWhatThePcKeysType)
{
    using KeyLegends::Legends;
    // An ASSERT inside the lambda leaves only the lambda, so the loops go on with the next
    // character.
    const auto check = [](const KeyEntry& entry, const std::string& typed) {
        // Key 0 marks a character that has no key.
        if (entry.Key == 0)
            return;
        // Keys count from 1 and the table from 0; the assertion after this holds the table to key
        // order.
        const KeyLegends::KeyLegend& legend = Legends[entry.Key - 1];
        ASSERT_EQ(legend.Key, entry.Key);
        if (entry.Mask)
            EXPECT_EQ(legend.Second, typed) << "second character of key " << int(entry.Key);
        else
            EXPECT_EQ(legend.Legend, typed == " " ? "SPACE" : typed) << "key " << int(entry.Key);
    };
    // The table starts at the space, so '5' (0x35) is entry 0x15.
    for (int c = 0x20; c < 0x40; ++c)
        check(CharKeyTable[c - 0x20], std::string(1, char(c)));
    for (int c = 0xC0; c < 0xE0; ++c)
        check(LetterKeyTable[c - 0xC0], CyrillicCapital(c));
    // This letter lies outside the range 0xC0 to 0xDF in code page 1251, so the loop above does
    // not reach it and its key is checked by number.
    EXPECT_STREQ(Legends[47 - 1].Legend, "Ё");
    EXPECT_STREQ(Legends[HaltKey - 1].Legend, "HALT");
    EXPECT_STREQ(Legends[CloseKey - 1].Legend, "OFF");

    // A second character on a key the PC does not reach with the shift bit would be a promise the
    // keyboard does not keep.
    for (const KeyLegends::KeyLegend& legend : Legends) {
        if (!*legend.Second)
            continue;
        // One matching entry in either table is enough.
        bool reached = false;
        for (const KeyEntry& e : CharKeyTable)
            reached |= e.Key == legend.Key && e.Mask == 1;
        for (const KeyEntry& e : LetterKeyTable)
            reached |= e.Key == legend.Key && e.Mask == 1;
        EXPECT_TRUE(reached) << "key " << legend.Key;
    }
}

TEST_F(PicturesTest, KeyboardDocumentCarriesTheTablesOfThePictures)
{
    QFile file(FolderFromEnvironment("PV27_SOURCE_DIR") + "/docs/keyboard.md");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << "docs/keyboard.md";
    // The whole generated table must occur in the document character for character; the text
    // around it is free. After a change to the legends or indicators the document needs the new
    // output of make-pictures --key-table.
    const std::string text = file.readAll().toStdString();
    EXPECT_NE(text.find(KeyLegends::KeyTableMarkdown()), std::string::npos)
        << "the key table of docs/keyboard.md differs from make-pictures --key-table";
    EXPECT_NE(text.find(KeyLegends::IndicatorTableMarkdown()), std::string::npos)
        << "the indicator table of docs/keyboard.md differs from make-pictures --key-table";
}

} // namespace
