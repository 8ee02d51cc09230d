/*
 * Checks which parts of the display are repainted, and with what, when display RAM or the cursor
 * phase changes. The fixture takes the first, full paint, so an Update in a test reports just what
 * changed since the one before. The model paints into a recorder, whose lists are compared with
 * the bytes the test wrote, and DecodeDisplay gives a second reading of the same RAM. A separate
 * test checks the map tables themselves.
 */
#include "core/Def.h"
#include "core/DisplayMap.h"
#include "display/DisplayModel.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace DisplayMap;

// Records what the model asks a front end to paint.
struct Recorder : DisplayPainter {
    std::vector<std::pair<int, uint8_t>> Rows; // byte index, dots
    std::vector<std::pair<int, bool>> Lamps;   // indicator, lit
    std::vector<std::pair<int, uint8_t>> Digits;

    void PaintRow(int cell, int row, uint8_t dots) override { Rows.push_back({CellRowByte(cell, row), dots}); }
    void PaintIndicator(int indicator, bool lit) override { Lamps.push_back({indicator, lit}); }
    void PaintDigit(int digit, uint8_t code) override { Digits.push_back({digit, code}); }
    bool Empty() const { return Rows.empty() && Lamps.empty() && Digits.empty(); }
};

class DisplayModelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The machine is cleared first, so the full paint after the reset brings the model in step
        // with cleared RAM. Without that paint a test's first Update would hold every row,
        // indicator and digit.
        ClearMachine();
        model.ResetForShow();
        Recorder first;
        ASSERT_TRUE(model.Update(first));
        ASSERT_EQ(first.Rows.size(), size_t(CellCount * RowsPerCell));
        ASSERT_EQ(first.Lamps.size(), size_t(IndicatorCount));
        ASSERT_EQ(first.Digits.size(), size_t(DigitCount));
    }

    Recorder Update()
    {
        Recorder r;
        const bool painted = model.Update(r);
        // The model's return value has to agree with what it painted, in both directions.
        EXPECT_EQ(painted, !r.Empty());
        return r;
    }

    DisplayModel model;
};

TEST(DisplayMapTest, EveryShownBitHasOneMeaningOutsideTheRows)
{
    std::set<std::pair<int, int>> used;
    for (const Indicator& i : Indicators) {
        ASSERT_EQ(__builtin_popcount(i.Mask), 1) << i.Name;
        // The mask becomes a bit number, the form the segments use, so one set catches a clash
        // between two indicators, two segments or one of each.
        EXPECT_TRUE(used.insert({i.Byte, __builtin_ctz(i.Mask)}).second) << i.Name;
    }
    for (int d = 0; d < DigitCount; ++d)
        for (const SegmentBit& s : DigitSegments[d])
            EXPECT_TRUE(used.insert({s.Byte, s.Bit}).second) << "digit " << d << " byte " << int(s.Byte);
    for (const auto& [byte, bit] : used) {
        EXPECT_EQ(byte % 8, 0) << "byte " << byte << " is a character row";
        EXPECT_LT(bit, 5);
    }
    // Indicators are grouped by byte in the order the bytes are examined.
    size_t b = 0;
    for (const Indicator& i : Indicators) {
        // b only moves forward, so an indicator whose byte is listed before the previous one's
        // runs b off the end and fails.
        while (b < std::size(IndicatorBytes) && IndicatorBytes[b] != i.Byte)
            ++b;
        ASSERT_LT(b, std::size(IndicatorBytes)) << i.Name << " out of order";
    }
}

TEST_F(DisplayModelTest, IdleUpdatePaintsNothing)
{
    EXPECT_TRUE(Update().Empty());
    DisplayRam[0x61] = 0xFF; // past the shown bytes
    EXPECT_TRUE(Update().Empty());
}

TEST_F(DisplayModelTest, ChangedRowIsPaintedWithAllItsDots)
{
    DisplayRam[CellRowByte(3, 2)] = 0xE0; // no shown dot, but a change all the same
    Recorder r = Update();
    ASSERT_EQ(r.Rows.size(), 1u);
    EXPECT_EQ(r.Rows[0], std::make_pair(CellRowByte(3, 2), uint8_t(0xE0)));
    EXPECT_TRUE(r.Lamps.empty() && r.Digits.empty());
}

TEST_F(DisplayModelTest, CursorPhaseRepaintsOnlyTheCursorCell)
{
    struct Case {
        uint8_t Control;
        std::vector<uint8_t> Shown; // rows 1..7 of the cursor cell in the lit phase; empty: none
    };
    const Case cases[] = {
        {0x03, {0x1F, 0x1F, 0x1F, 0x1F, 0x1F, 0x1F, 0x1F}},
        {0x13, {0, 0, 0, 0, 0, 0, 0x1F}},
        {0x0C, {}},
        {0x1F, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("control " + std::to_string(c.Control));
        DisplayRam[CursorControlByte] = c.Control;
        // 0x0A differs from both 0 and 0x1F, so filled, blanked and restored rows can be told
        // apart.
        for (int row = 1; row <= RowsPerCell; ++row)
            DisplayRam[CellRowByte(3, row)] = 0x0A;
        // Takes the paints caused by the writes above, so the next Update holds only what the
        // cursor step changes.
        Update();
        model.CursorStep();
        Recorder lit = Update();
        if (c.Shown.empty()) {
            EXPECT_TRUE(lit.Empty());
            EXPECT_EQ(CursorOf().Cell, -1);
        } else {
            ASSERT_EQ(lit.Rows.size(), 7u);
            for (int row = 1; row <= RowsPerCell; ++row)
                EXPECT_EQ(lit.Rows[row - 1], std::make_pair(CellRowByte(3, row), c.Shown[row - 1]));
            EXPECT_EQ(DecodeDisplay(1).Rows[3][0], c.Shown[0]);
        }
        // Back to the dark phase: the rows return to their stored 0x0A, and the next case starts
        // dark like the first.
        model.CursorStep();
        Recorder dark = Update();
        EXPECT_EQ(dark.Rows.size(), c.Shown.empty() ? 0u : 7u);
        EXPECT_EQ(DecodeDisplay(0).Rows[3][0], 0x0A);
    }
}

TEST_F(DisplayModelTest, IndicatorByteRepaintsItsIndicatorsOnlyWhenTheByteChanges)
{
    DisplayRam[0x08] = 0xE0; // bits that light nothing
    Recorder r = Update();
    ASSERT_EQ(r.Lamps.size(), 4u);
    for (const auto& [i, lit] : r.Lamps) {
        EXPECT_EQ(Indicators[i].Byte, 0x08);
        EXPECT_FALSE(lit);
    }
    EXPECT_TRUE(r.Digits.empty());
    for (int i = 0; i < IndicatorCount; ++i) {
        ClearMachine();
        DisplayRam[Indicators[i].Byte] = Indicators[i].Mask;
        const DisplayFrame frame = DecodeDisplay(0);
        for (int j = 0; j < IndicatorCount; ++j)
            EXPECT_EQ(frame.Indicators[j], i == j) << Indicators[i].Name << " lights " << Indicators[j].Name;
    }
}

TEST_F(DisplayModelTest, DigitRepaintsOnlyWhenItsOwnCodeChanges)
{
    for (int d = 0; d < DigitCount; ++d)
        for (int s = 0; s < SegmentCount; ++s) {
            DisplayRam[DigitSegments[d][s].Byte] = uint8_t(1u << DigitSegments[d][s].Bit);
            Recorder r = Update();
            ASSERT_FALSE(r.Digits.empty());
            // The code has bit s for segment s, wherever that segment's bit lies in RAM.
            EXPECT_EQ(r.Digits.back(), std::make_pair(d, uint8_t(1u << s)));
            EXPECT_EQ(DecodeDisplay(0).Digits[d], uint8_t(1u << s));
            // Left set, this bit would also show in the code of a next segment held in another
            // byte.
            DisplayRam[DigitSegments[d][s].Byte] = 0;
            Update();
        }
    DisplayRam[0x38] = 0x10; // segment e of digit 2; the byte also holds segments of digit 1
    Recorder r = Update();
    // Digits count from 0 here, so digit 2 is index 1, and segment e is bit 4, giving 0x10. Digit
    // 1 shares the byte, but its code stays 0 and it is not painted.
    ASSERT_EQ(r.Digits.size(), 1u);
    EXPECT_EQ(r.Digits[0], std::make_pair(1, uint8_t(0x10)));
}

} // namespace
