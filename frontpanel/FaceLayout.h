// Where the front panel takes its pieces from face.bmp and digits.bmp and where it puts them. The
// picture generator draws the pictures to these same tables, so the two cannot drift apart.
#pragma once

#include <cstdint>

namespace FaceLayout {

struct Rect {
    int X, Y, Width, Height;
};

// ---- the LCD (coordinates in LcdBuffer) ----

// Indicators of the upper strip with the display byte and bit that light each one, grouped by byte
// in the order the bytes are examined.
struct Indicator {
    uint8_t Byte, Mask;
    Rect Place;
};
constexpr Indicator Indicators[20] = {
    {0x00, 0x01, {2, 10, 12, 12}},   {0x00, 0x02, {3, 0, 15, 11}},   {0x08, 0x02, {19, 8, 8, 7}},
    {0x08, 0x04, {19, 15, 8, 7}},    {0x08, 0x08, {31, 11, 21, 11}}, {0x08, 0x10, {34, 0, 14, 11}},
    {0x10, 0x02, {55, 0, 15, 11}},   {0x10, 0x04, {55, 11, 15, 11}}, {0x10, 0x08, {72, 0, 15, 12}},
    {0x10, 0x10, {72, 11, 15, 11}},  {0x18, 0x08, {90, 0, 22, 11}},  {0x18, 0x10, {90, 11, 22, 12}},
    {0x20, 0x08, {114, 0, 9, 10}},   {0x20, 0x10, {114, 10, 9, 10}}, {0x28, 0x02, {125, 0, 10, 10}},
    {0x28, 0x04, {125, 10, 10, 10}}, {0x28, 0x08, {138, 0, 10, 10}}, {0x28, 0x10, {138, 10, 10, 10}},
    {0x50, 0x02, {209, 3, 9, 20}},   {0x58, 0x10, {241, 0, 15, 11}},
};
constexpr uint8_t IndicatorBytes[] = {0x00, 0x08, 0x10, 0x18, 0x20, 0x28, 0x50, 0x58};

// Seven-segment digits of the upper strip, 15 x 20 from row 0, and where the firmware keeps each
// segment of each digit: byte index and bit number.
constexpr int SegmentDigitWidth = 15, SegmentDigitHeight = 20;
struct SegmentBit {
    uint8_t Byte, Bit;
};
struct SegmentDigit {
    int X;
    SegmentBit Segments[7]; // a, b, c, d, e, f, g
};
constexpr SegmentDigit SegmentDigits[4] = {
    {153, {{0x38, 1}, {0x38, 0}, {0x30, 4}, {0x30, 3}, {0x30, 2}, {0x30, 0}, {0x30, 1}}},
    {172, {{0x40, 3}, {0x40, 2}, {0x40, 1}, {0x40, 0}, {0x38, 4}, {0x38, 2}, {0x38, 3}}},
    {191, {{0x50, 0}, {0x48, 4}, {0x48, 3}, {0x48, 2}, {0x48, 1}, {0x40, 4}, {0x48, 0}}},
    {219, {{0x58, 3}, {0x58, 2}, {0x58, 1}, {0x58, 0}, {0x50, 4}, {0x50, 2}, {0x50, 3}}},
};

// ---- the glyph sheet (digits.bmp) ----

// A segment digit is put together from four slices: upper (segments a, b, f), the left and right
// parts of a middle slice (e, f, g and b, c, g) and lower (c, d, e). Each slice's index is made of
// its three segment bits, the first being bit 0; these are the slices' x.
constexpr int UpperSlices[8] = {105, 75, 45, 15, 90, 60, 30, 0};
constexpr int MiddleSlices[8] = {165, 135, 150, 120, 75, 15, 60, 0};
constexpr int LowerSlices[8] = {105, 90, 75, 60, 45, 30, 15, 0};
constexpr int UpperSliceY = 44, MiddleSliceY = 51, LowerSliceY = 58;
constexpr int UpperSliceHeight = 7, MiddleSliceHeight = 7, LowerSliceHeight = 6;
constexpr int SliceWidth = 15, MiddleLeftWidth = 7;

// Watch digits 0-9 side by side, glyph 10 blank; the separator dark and lit; the day marker.
constexpr int BlankGlyph = 10;
constexpr int LargeGlyphWidth = 17, LargeGlyphHeight = 25, LargeGlyphY = 0;
constexpr int SmallGlyphWidth = 12, SmallGlyphHeight = 19, SmallGlyphY = 25;
constexpr int SeparatorWidth = 6, SeparatorHeight = 7;
constexpr int SeparatorDarkX = 127, SeparatorLitX = 133, SeparatorSheetY = 26;
constexpr int MarkerSize = 7, MarkerSheetX = 133, MarkerSheetY = 35;
// Monday first: the marker's offset along its strip, the same in the sheet and in the watch.
constexpr int DayOffsets[7] = {0, 7, 13, 20, 26, 33, 39};

// ---- the watch display (coordinates in WatchBuffer) ----

constexpr int LargeDigitX[4] = {2, 19, 42, 59};
constexpr int SmallDigitX[2] = {51, 64};
constexpr int SmallDigitY = 30;
constexpr int SeparatorX = 35, SeparatorY = 19;
constexpr int MarkerStripX = 3, MarkerStripY = 42, MarkerStripWidth = 46;

} // namespace FaceLayout
