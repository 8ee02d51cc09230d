// The display memory's map: which byte and bit of DisplayRam lights which dot, indicator and segment
// of the LCD, and where the firmware puts the cursor. Constant data, the one copy that every front
// end (the window, pv27-run's text, the picture generator, a web page) reads; where each element is
// drawn is the front end's own business.
#pragma once

#include <cstdint>

namespace DisplayMap {

// Twelve character cells of 5 x 7 dots. Row r (1 = top) of cell j (0 = leftmost) is byte 8j + r;
// bits 0..4 are its dots, bit 0 the leftmost; bits 5..7 are not shown.
constexpr int CellCount = 12;
constexpr int RowsPerCell = 7;
constexpr int DotsPerRow = 5;
constexpr uint8_t RowDots = 0x1F;
constexpr int CellRowByte(int cell, int row) { return 8 * cell + row; }

// Bytes 0x00..0x5F are what a front end compares with what it last drew; byte 8j of each cell holds
// indicator and segment bits instead of a row.
constexpr int TrackedBytes = 96;

// Cursor control: bits 0..3 the cell (12..15 show no cursor), bit 4 underline (else a block).
constexpr int CursorControlByte = 0x60;
constexpr uint8_t CursorCellBits = 0x0F;
constexpr uint8_t CursorUnderlineBit = 0x10;

// The 20 indicators of the upper strip, grouped by byte in the order the bytes are examined, each
// named after its symbol.
struct Indicator {
    uint8_t Byte, Mask;
    const char* Name;
};
constexpr int IndicatorCount = 20;
// clang-format off
constexpr Indicator Indicators[IndicatorCount] = {
    {0x00, 0x01, "BUSY"},  {0x00, 0x02, "SHIFT"}, {0x08, 0x02, "UP"},    {0x08, 0x04, "DOWN"},
    {0x08, 0x08, "RUN"},   {0x08, 0x10, "PRG"},   {0x10, 0x02, "DEG"},   {0x10, 0x04, "RAD"},
    {0x10, 0x08, "GRA"},   {0x10, 0x10, "INS"},   {0x18, 0x08, "HALT"},  {0x18, 0x10, "IDLE"},
    {0x20, 0x08, "E"},     {0x20, 0x10, "M"},     {0x28, 0x02, "LEFT"},  {0x28, 0x04, "K"},
    {0x28, 0x08, "RIGHT"}, {0x28, 0x10, "SUM"},   {0x50, 0x02, "COLON"}, {0x58, 0x10, "BATTERY"},
};
// clang-format on
constexpr uint8_t IndicatorBytes[] = {0x00, 0x08, 0x10, 0x18, 0x20, 0x28, 0x50, 0x58};

// Four seven-segment digits. A segment code has bit 0 = a (top), b (upper right), c (lower right),
// d (bottom), e (lower left), f (upper left), bit 6 = g (middle); these are the display byte and bit
// of each segment of each digit, left to right.
struct SegmentBit {
    uint8_t Byte, Bit;
};
constexpr int DigitCount = 4;
constexpr int SegmentCount = 7;
constexpr SegmentBit DigitSegments[DigitCount][SegmentCount] = {
    {{0x38, 1}, {0x38, 0}, {0x30, 4}, {0x30, 3}, {0x30, 2}, {0x30, 0}, {0x30, 1}},
    {{0x40, 3}, {0x40, 2}, {0x40, 1}, {0x40, 0}, {0x38, 4}, {0x38, 2}, {0x38, 3}},
    {{0x50, 0}, {0x48, 4}, {0x48, 3}, {0x48, 2}, {0x48, 1}, {0x40, 4}, {0x48, 0}},
    {{0x58, 3}, {0x58, 2}, {0x58, 1}, {0x58, 0}, {0x50, 4}, {0x50, 2}, {0x50, 3}},
};

} // namespace DisplayMap
