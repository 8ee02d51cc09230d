// The demo firmware on the processor core alone: loads the built rom.bin, runs it by run slices as
// the run timer would, presses keys as the front panel would, and reads back what the display
// memory shows (characters through the firmware's own font, the seven-segment digits, indicators).
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/Cpu.h"
#include "core/Def.h"
#include "FirmwareLcd.h"

namespace firmware {

constexpr uint16_t ShiftByteAddress = 0x2070;
constexpr uint16_t LineLengthAddress = 0x2004;
constexpr uint16_t CursorAddress = 0x2006;
constexpr int CursorByte = 0x60;
constexpr const char* Greeting = "PV-27 CALC";

// Slices a key is held and then left up: enough for the firmware to act on it and draw.
constexpr int HoldSlices = 16;
constexpr int ReleaseSlices = 16;

// Key numbers of the device, by their legends.
enum Key : int {
    KeyPrg = 1,
    KeyRun = 2,
    KeyUp = 3,
    KeyLeft = 4,
    KeyRight = 5,
    KeyDrg = 6,
    KeyStop = 7,
    KeyDown = 8,
    KeyWordLeft = 9,
    KeyWordRight = 10,
    KeyShift = 11,
    KeyClr = 12,
    KeyDel = 13,
    KeyAt = 14,
    KeyAc = 20,
    KeyExe = 25,
    KeyOne = 26,
    KeyTwo = 27,
    KeyThree = 28,
    KeyCaret = 30,
    KeyZero = 31,
    KeyAns = 35,
    KeyHome = 36,
    KeyInfo = 37,
    KeyIns = 38,
    KeyBs = 39,
    KeyEnd = 40,
    KeyBe = 42,  // Cyrillic BE, second meaning ")"
    KeyZhe = 48, // Cyrillic ZHE, second meaning "!"
    KeySpace = 73,
    KeyEnter = 75,
    KeyHalt = 76,
    KeyF8 = 78,
};

// Indicators as the firmware uses them: display byte and bit.
struct Indicator {
    int byte;
    uint8_t mask;
};
constexpr Indicator ShiftIndicator{0x00, 0x02};
constexpr Indicator OlderIndicator{0x08, 0x02};
constexpr Indicator NewerIndicator{0x08, 0x04};
constexpr Indicator RunIndicator{0x08, 0x08};
constexpr Indicator PrgIndicator{0x08, 0x10};
constexpr Indicator DegIndicator{0x10, 0x02};
constexpr Indicator RadIndicator{0x10, 0x04};
constexpr Indicator GraIndicator{0x10, 0x08};
constexpr Indicator InsIndicator{0x10, 0x10};
constexpr Indicator HaltIndicator{0x18, 0x08};
constexpr Indicator IdleIndicator{0x18, 0x10};
constexpr Indicator ErrorIndicator{0x20, 0x08};
constexpr Indicator MemoryIndicator{0x20, 0x10};
constexpr Indicator MoreLeftIndicator{0x28, 0x02};
constexpr Indicator MoreRightIndicator{0x28, 0x08};

// Where the LCD takes the seven segments a..g of each digit from: display byte and bit number.
struct SegmentBit {
    int byte;
    int bit;
};
constexpr SegmentBit SegmentBits[4][7] = {
    {{0x38, 1}, {0x38, 0}, {0x30, 4}, {0x30, 3}, {0x30, 2}, {0x30, 0}, {0x30, 1}},
    {{0x40, 3}, {0x40, 2}, {0x40, 1}, {0x40, 0}, {0x38, 4}, {0x38, 2}, {0x38, 3}},
    {{0x50, 0}, {0x48, 4}, {0x48, 3}, {0x48, 2}, {0x48, 1}, {0x40, 4}, {0x48, 0}},
    {{0x58, 3}, {0x58, 2}, {0x58, 1}, {0x58, 0}, {0x50, 4}, {0x50, 2}, {0x50, 3}},
};
// Segments a (bit 0) .. g (bit 6) of the decimal digits.
constexpr uint8_t DigitSegments[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};

inline std::vector<uint8_t> ReadRom()
{
    std::ifstream in(PV27_ROM_PATH, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class FirmwareTest : public testing::Test {
protected:
    void SetUp() override
    {
        ClearMachine();
        const std::vector<uint8_t> rom = ReadRom();
        ASSERT_FALSE(rom.empty()) << "no firmware image at " << PV27_ROM_PATH;
        ASSERT_LE(rom.size(), size_t(RomEnd));
        std::copy(rom.begin(), rom.end(), Memory);
        PowerOn();
    }

    // What the main window does when it shows: display cleared, no key, processor reset.
    static void PowerOn()
    {
        std::memset(DisplayRam, 0, 96);
        KeyIndex1 = KeyIndex2 = 0;
        CpuReset();
    }

    static void Run(int slices)
    {
        for (int i = 0; i < slices; ++i)
            RunSlice([] {});
    }

    static void Press(int key)
    {
        KeyIndex2 = key;
        Run(HoldSlices);
        KeyIndex2 = 0;
        Run(ReleaseSlices);
    }

    static void PressAll(std::initializer_list<int> keys)
    {
        for (int key : keys)
            Press(key);
    }

    static uint16_t Word(uint16_t address) { return uint16_t(Memory[address] | Memory[address + 1] << 8); }

    // The text padded to the 12 cells.
    static std::string Cells(std::string text)
    {
        text.resize(CellCount, ' ');
        return text;
    }

    // The four digits, a space for a blank digit and '?' for anything that is no decimal digit.
    static std::string Digits()
    {
        std::string digits;
        for (const auto& place : SegmentBits) {
            uint8_t code = 0;
            for (int s = 0; s < 7; ++s)
                if (DisplayRam[place[s].byte] >> place[s].bit & 1)
                    code |= uint8_t(1 << s);
            const uint8_t* found = std::find(std::begin(DigitSegments), std::end(DigitSegments), code);
            digits += code == 0 ? ' ' : found != std::end(DigitSegments) ? char('0' + (found - DigitSegments))
                                                                         : '?';
        }
        return digits;
    }

    static bool Lit(Indicator indicator) { return (DisplayRam[indicator.byte] & indicator.mask) != 0; }

    // Cell of the cursor, 12 and above for none.
    static int CursorCell() { return DisplayRam[CursorByte] & 0x0F; }
    static bool UnderlineCursor() { return (DisplayRam[CursorByte] & 0x10) != 0; }
};

} // namespace firmware
