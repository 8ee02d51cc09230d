// Where the front panel takes its pieces from face.bmp and digits.bmp and where it puts them, in
// pixels. The picture generator draws the pictures to these same tables, so the two cannot drift
// apart.
#pragma once

#include <cstdint>

namespace FaceLayout {

struct Rect {
    int X, Y, Width, Height;
};

// ---- the LCD (coordinates in LcdBuffer) ----

// Where each indicator of DisplayMap::Indicators stands, in the same order. Which display byte and
// bit light it is the display map's business (core/DisplayMap.h).
// clang-format off
constexpr Rect IndicatorPlaces[20] = {
    {2, 10, 12, 12},   {3, 0, 15, 11},   {19, 8, 8, 7},    {19, 15, 8, 7},    {31, 11, 21, 11},
    {34, 0, 14, 11},   {55, 0, 15, 11},  {55, 11, 15, 11}, {72, 0, 15, 12},   {72, 11, 15, 11},
    {90, 0, 22, 11},   {90, 11, 22, 12}, {114, 0, 9, 10},  {114, 10, 9, 10},  {125, 0, 10, 10},
    {125, 10, 10, 10}, {138, 0, 10, 10}, {138, 10, 10, 10}, {209, 3, 9, 20},  {241, 0, 15, 11},
};
// clang-format on

// The four seven-segment digits, 15 x 20 from row 0, left to right.
constexpr int SegmentDigitWidth = 15, SegmentDigitHeight = 20;
constexpr int SegmentDigitX[4] = {153, 172, 191, 219};

// The character cells: the dot of bit b in row r (1..7) of cell j is the DotWidth x DotHeight
// rectangle at (CellPitch j + DotPitchX b, FirstDotRow + DotPitchY (r - 1)). The gaps between dots
// are never drawn.
constexpr int CellPitch = 22, DotPitchX = 3, DotPitchY = 4;
constexpr int DotWidth = 2, DotHeight = 3;
constexpr int FirstDotRow = 32;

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
