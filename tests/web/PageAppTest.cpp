// What the page adds around the device, run natively: the LCD read as text through a firmware's
// font, the run speed and pause, and save states put into the running page.
#include "MemoryWords.h"
#include "core/Def.h"
#include "core/DisplayMap.h"
#include "core/Keyboard.h"
#include "state/MachineState.h"
#include "web/LcdText.h"
#include "web/PageDevice.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <vector>

namespace {

// The build's demo rom.bin, which publishes its font; empty when the build cannot be found.
std::vector<uint8_t> DemoRom()
{
    const char* binary = std::getenv("PV27_BINARY_DIR");
    if (!binary)
        return {};
    std::ifstream file(std::string(binary) + "/assets/rom.bin", std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Draws the glyphs of codes (0x20..0x7E, 0xC0..0xDF, 0xA8) into the LCD's cells from cell `from` on.
void Draw(std::span<const uint8_t> font, const std::vector<int>& codes, int from = 0)
{
    for (size_t i = 0; i < codes.size(); ++i) {
        const int code = codes[i];
        const int glyph = code == 0xA8 ? 127 : code >= 0xC0 ? 95 + (code - 0xC0)
                                                            : code - 0x20;
        for (int r = 0; r < LcdText::GlyphRows; ++r)
            DisplayRam[DisplayMap::CellRowByte(from + int(i), r + 1)] = font[glyph * LcdText::GlyphRows + r];
    }
}

class LcdTextTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ClearMachine();
        rom = DemoRom();
        if (rom.empty())
            GTEST_SKIP() << "PV27_BINARY_DIR does not name the build (ctest sets it)";
        font = LcdText::PublishedFont(rom);
        ASSERT_EQ(font.size(), size_t(LcdText::FontBytes)) << "the demo firmware publishes its font";
    }
    std::vector<uint8_t> rom;
    std::span<const uint8_t> font;
};

TEST_F(LcdTextTest, ReadsTheCellsThroughTheFontWithoutTheBlanksAtEitherEnd)
{
    struct Case {
        std::vector<int> Codes;
        int From;
        const char* Text;
    };
    const Case cases[] = {
        {{'2', '4'}, 10, "24"},
        {{'P', 'V', '-', '2', '7', ' ', 'C', 'A', 'L', 'C'}, 0, "PV-27 CALC"},
        {{0xC0, 0xA8, 0xDF, '!'}, 3, "\xD0\x90\xD0\x81\xD0\xAF!"}, // А Ё Я !: Cyrillic beside Ё
        {{'A', 'B', ' ', 0xC0, 0xC1}, 0, "AB \xD0\x90\xD0\x91"},   // A B, and А Б
        {{}, 0, ""},
    };
    for (const Case& c : cases) {
        std::fill(DisplayRam, DisplayRam + DisplayRamSize, 0);
        // Indicator and digit bits (byte 8j of each cell) are no part of the characters.
        for (int cell = 0; cell < DisplayMap::CellCount; ++cell)
            DisplayRam[8 * cell] = 0xFF;
        Draw(font, c.Codes, c.From);
        EXPECT_EQ(LcdText::Read({DisplayRam, DisplayRamSize}, font), c.Text) << c.Text;
    }
}

TEST_F(LcdTextTest, ACellNoGlyphDrawsReadsAsAQuestionMark)
{
    std::fill(DisplayRam, DisplayRam + DisplayRamSize, 0);
    Draw(font, {'1', '2'});
    DisplayRam[DisplayMap::CellRowByte(1, 4)] ^= 0x01; // a dot more or less: no glyph
    DisplayRam[DisplayMap::CellRowByte(3, 1)] = 0x1F;
    EXPECT_EQ(LcdText::Read({DisplayRam, DisplayRamSize}, font), "1? ?");
    EXPECT_EQ(LcdText::Read({DisplayRam, DisplayRamSize}, {}), "?? ?") << "without a font nothing reads";
}

TEST_F(LcdTextTest, AFirmwareThatPublishesNoFontHasNone)
{
    std::vector<uint8_t> other = rom;
    const size_t at = rom[LcdText::FontPointer] | rom[LcdText::FontPointer + 1] << 8;
    struct Case {
        const char* What;
        uint16_t Pointer;
        size_t Size;
    };
    const Case cases[] = {
        {"no pointer", 0x0000, rom.size()},
        {"past the image", uint16_t(rom.size() - 100), rom.size()},
        {"into the code", 0x0100, rom.size()},
        {"a short image", uint16_t(at), 0x21},
        {"the font one byte on", uint16_t(at + 1), rom.size()},
    };
    for (const Case& c : cases) {
        other = rom;
        other[LcdText::FontPointer] = uint8_t(c.Pointer);
        other[LcdText::FontPointer + 1] = uint8_t(c.Pointer >> 8);
        other.resize(c.Size);
        EXPECT_TRUE(LcdText::PublishedFont(other).empty()) << c.What;
    }
}

// A firmware that counts at 0x2000 for as long as it runs.
std::vector<uint8_t> CountingRom()
{
    std::vector<uint8_t> rom(0x300, 0);
    auto put = [&rom](uint16_t at, uint16_t word) {
        rom[at] = uint8_t(word);
        rom[at + 1] = uint8_t(word >> 8);
    };
    put(0x0000, 0x0200); // reset: PC
    put(0x0200, 0x0A9F); // inc @#2000
    put(0x0202, 0x2000);
    put(0x0204, 0x01FD); // br 0200
    return rom;
}

double fakeNow = 0;

TEST(PageApp, SpeedRunsMoreSlicesATickAndPauseNone)
{
    ClearMachine();
    PageDevice device;
    device.Start(CountingRom(), {}, 0);
    device.Frame(10);
    const uint16_t first = WordAt(0x2000);
    device.Frame(20);
    const int oneSlice = WordAt(0x2000) - first;
    ASSERT_GT(oneSlice, 0);

    device.Speed = 4;
    const uint16_t normal = WordAt(0x2000);
    device.Frame(30);
    EXPECT_NEAR(WordAt(0x2000) - normal, 4 * oneSlice, 2);

    device.Paused = true;
    const uint16_t paused = WordAt(0x2000);
    device.Frame(100);
    EXPECT_EQ(WordAt(0x2000), paused) << "no slice while paused";

    // Unlimited: slices until the clock says the tick's time is used up.
    device.Paused = false;
    device.Speed = 0;
    device.Clock = [] { return fakeNow += 1; };
    const uint16_t before = WordAt(0x2000);
    fakeNow = 0;
    device.Frame(110);
    const int slices = int(std::lround((WordAt(0x2000) - before) / double(oneSlice)));
    ASSERT_GT(slices, 1);
    EXPECT_EQ(slices, int(PageDevice::UnlimitedTickMs)) << "one slice for each millisecond the fake clock moves";
}

TEST(PageApp, AStateLoadsIntoTheRunningPageAndABadOneChangesNothing)
{
    ClearMachine();
    PageDevice device;
    device.Start(CountingRom(), {}, 0);
    device.Frame(10);
    const std::vector<uint8_t> saved = SaveMachineState();
    const uint16_t count = WordAt(0x2000);
    device.Frame(50);
    ASSERT_NE(WordAt(0x2000), count);

    KeyIndex2 = 26;
    ASSERT_TRUE(device.LoadState(saved, false).Ok());
    EXPECT_EQ(WordAt(0x2000), count);
    EXPECT_EQ(KeyIndex2, 0) << "no key stays held";
    EXPECT_TRUE(device.Running());

    std::vector<uint8_t> damaged = saved;
    damaged[damaged.size() - 1] ^= 0xFF;
    device.Frame(60);
    const uint16_t now = WordAt(0x2000);
    EXPECT_EQ(device.LoadState(damaged, false).Problem, StateProblem::Corrupt);
    EXPECT_EQ(WordAt(0x2000), now);
}

} // namespace
