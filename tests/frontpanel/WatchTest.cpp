/*
 * Feeds hand-made clock readings to UpdateWatch and checks the pixels it leaves in WatchBuffer
 * against the areas of the glyph sheet they must come from. The helper checks give an empty string
 * when the pixels match. The watch draws again only what differs from the call before, so the
 * order of calls within a test matters: a test fills the buffer with Sentinel between calls and
 * then sees which parts were touched.
 */
#include "FakePictures.h"
#include "frontpanel/Watch.h"

#include <gtest/gtest.h>

namespace {

using fake::Background;
using fake::Sentinel;

// Days count from Sunday as 1, but the marker's strip begins with Monday: Monday stands at offset
// 0, Sunday at 39.
constexpr int Sunday = 1, Monday = 2;
const int LargeX[4] = {2, 19, 42, 59};
const int SmallX[2] = {51, 64};

ClockReading At(int year, int month, int day, int hour, int minute, int second, int millisecond, int dayOfWeek)
{
    return {year, month, day, hour, minute, second, millisecond, dayOfWeek};
}

class WatchTest : public ::testing::Test {
protected:
    void Scribble() { pictures.WatchBuffer.fill(Sentinel); }

    // The last column of the second large digit lies under the first column of the separator;
    // whichever was drawn later shows there, so neither check covers that column.
    std::string Large(int place, int glyph) const
    {
        const int width = place == 1 ? 16 : 17;
        // Glyph n starts at column 17 * n of the sheet, so a 9 comes from column 153; glyph 10 is
        // the blank used for a missing tens digit.
        return fake::CheckCopied(pictures.WatchBuffer, LargeX[place], 0, pictures.GlyphSheet, 17 * glyph, 0, width, 25);
    }
    std::string Small(int place, int glyph) const
    {
        return fake::CheckCopied(pictures.WatchBuffer, SmallX[place], 30, pictures.GlyphSheet, 12 * glyph, 25, 12, 19);
    }
    std::string Separator(bool lit) const
    {
        return fake::CheckCopied(pictures.WatchBuffer, 36, 19, pictures.GlyphSheet, lit ? 134 : 128, 26, 5, 7);
    }
    void ExpectDigits(int d0, int d1, int d2, int d3, int s0, int s1) const
    {
        EXPECT_EQ(Large(0, d0), "");
        EXPECT_EQ(Large(1, d1), "");
        EXPECT_EQ(Large(2, d2), "");
        EXPECT_EQ(Large(3, d3), "");
        EXPECT_EQ(Small(0, s0), "");
        EXPECT_EQ(Small(1, s1), "");
    }
    // The marker strip holds only the marker at offset; the rest is background.
    void ExpectMarker(int offset) const
    {
        for (int x = 3; x <= 48; ++x)
            for (int y = 42; y <= 48; ++y) {
                const bool marker = x >= 3 + offset && x < 10 + offset;
                // The source column follows x, not the distance into the marker: at offset 39 the
                // buffer's columns 42 to 48 must hold the sheet's columns 172 to 178.
                const QRgb expected = marker ? pictures.GlyphSheet.pixel(133 + x - 3, 35 + y - 42)
                                             : Background;
                ASSERT_EQ(pictures.WatchBuffer.pixel(x, y), expected) << "at (" << x << ", " << y << ")";
            }
    }

    // Must stay declared before watch, which is built from it: members are initialised in the
    // order of their declaration.
    FacePictures pictures = fake::MakePictures();
    Watch watch{pictures};
};

TEST_F(WatchTest, TimeWithSecondsAndBlinkingSeparator)
{
    EXPECT_TRUE(watch.UpdateWatch(0, At(2007, 3, 5, 9, 5, 7, 200, Monday)));
    ExpectDigits(10, 9, 0, 5, 0, 7);
    EXPECT_EQ(Separator(false), "");
    ExpectMarker(0);

    Scribble();
    // 500 ms still belongs to the unlit half of the second, so nothing differs from the 200 ms
    // reading; 501 ms is the first lit one.
    EXPECT_FALSE(watch.UpdateWatch(0, At(2007, 3, 5, 9, 5, 7, 500, Monday)));
    EXPECT_EQ(fake::CheckFlat(pictures.WatchBuffer, 0, 0, WatchWidth, WatchHeight, Sentinel), "");

    EXPECT_TRUE(watch.UpdateWatch(0, At(2007, 3, 5, 9, 5, 7, 501, Monday)));
    EXPECT_EQ(Separator(true), "");
    // With the separator's six columns painted over, a buffer full of Sentinel proves that the
    // blink drew nothing else.
    fake::Paint(pictures.WatchBuffer, 35, 19, 6, 7, Sentinel);
    EXPECT_EQ(fake::CheckFlat(pictures.WatchBuffer, 0, 0, WatchWidth, WatchHeight, Sentinel), "");

    // Hour 9 and hour 0 both have a blank tens digit, so that place is not drawn again, while the
    // units go from 9 to 0.
    EXPECT_TRUE(watch.UpdateWatch(0, At(2007, 3, 5, 0, 0, 59, 0, Monday)));
    EXPECT_EQ(fake::CheckFlat(pictures.WatchBuffer, LargeX[0], 0, 17, 25, Sentinel), ""); // still blank
    EXPECT_EQ(Large(1, 0), "");
    EXPECT_EQ(Small(0, 5), "");
    EXPECT_EQ(Small(1, 9), "");
}

TEST_F(WatchTest, TimeWithMonthKeepsTheFacesSeparator)
{
    Scribble();
    EXPECT_TRUE(watch.UpdateWatch(1, At(2024, 10, 31, 23, 59, 1, 900, Monday)));
    ExpectDigits(2, 3, 5, 9, 1, 0);
    EXPECT_EQ(fake::CheckFlat(pictures.WatchBuffer, 36, 19, 5, 7, Sentinel), "");
    EXPECT_TRUE(watch.UpdateWatch(1, At(2024, 3, 31, 23, 59, 1, 100, Monday)));
    EXPECT_EQ(Small(0, 10), "");
    EXPECT_EQ(Small(1, 3), "");
    EXPECT_EQ(fake::CheckFlat(pictures.WatchBuffer, 36, 19, 5, 7, Sentinel), "");
    EXPECT_TRUE(watch.UpdateWatch(1, At(2024, 3, 31, 0, 0, 1, 100, Monday)));
    ExpectDigits(10, 0, 0, 0, 10, 3);
}

TEST_F(WatchTest, DateWithBlankTens)
{
    EXPECT_TRUE(watch.UpdateWatch(2, At(2007, 3, 5, 12, 34, 56, 700, Monday)));
    // The small digits are the year's last two. At 700 ms the time display would light the
    // separator; the date keeps it unlit.
    ExpectDigits(10, 5, 10, 3, 0, 7);
    EXPECT_EQ(Separator(false), "");
    EXPECT_TRUE(watch.UpdateWatch(2, At(2000, 12, 25, 12, 34, 56, 700, Monday)));
    ExpectDigits(2, 5, 1, 2, 0, 0);
}

TEST_F(WatchTest, MarkerMovesFromSundayToMonday)
{
    EXPECT_TRUE(watch.UpdateWatch(0, At(2007, 3, 4, 23, 59, 59, 999, Sunday)));
    ExpectMarker(39);
    EXPECT_TRUE(watch.UpdateWatch(0, At(2007, 3, 5, 0, 0, 0, 0, Monday)));
    ExpectMarker(0);
}

TEST_F(WatchTest, OtherModesDrawNothing)
{
    Scribble();
    for (int mode : {3, -1, 100}) {
        EXPECT_FALSE(watch.UpdateWatch(mode, At(2007, 3, 5, 9, 5, 7, 600, Monday)));
        EXPECT_EQ(fake::CheckFlat(pictures.WatchBuffer, 0, 0, WatchWidth, WatchHeight, Sentinel), "");
    }
}

} // namespace
