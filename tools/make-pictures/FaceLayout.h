// Where the emulator looks in face.bmp and digits.bmp. The picture generator draws to these places
// and the picture tests check them; the emulator keeps its own copies beside the code that reads
// the pictures, and a test holds the two sets against each other.
#pragma once

#include <cstdint>

namespace FaceLayout {

// Colours of the liquid-crystal glass: the unlit background and the ink of a lit element. The ink
// is the black the emulator uses for lit dots, so indicators, digits and dots look alike.
constexpr uint32_t LcdBackground = 0xFFB3BEA5;
constexpr uint32_t LcdInk = 0xFF000000;

constexpr int FaceWidth = 745, FaceHeight = 700;
constexpr int BackgroundProbeX = 68, BackgroundProbeY = 108;
constexpr int LcdX = 70, LcdY = 110, LcdWidth = 257, LcdHeight = 60;
constexpr int StripHeight = 23;
constexpr int WatchX = 255, WatchY = 237, WatchWidth = 77, WatchHeight = 51;

struct Rect {
    int X, Y, Width, Height;
};

// Indicators of the LCD's upper strip, in LCD coordinates, with the display byte and bit that
// light each one.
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

// Seven-segment digits of the upper strip: 15 x 20 from LCD row 0 at these x.
constexpr int SegmentDigitX[4] = {153, 172, 191, 219};
constexpr int SegmentDigitWidth = 15, SegmentDigitHeight = 20;

// Segment bits of a segment code.
enum Segment { SegA, SegB, SegC, SegD, SegE, SegF, SegG, SegmentCount };

// A digit is put together from four slices of the glyph sheet. Each slice's index is made of three
// segment bits (the first is bit 0); the slice at that index shows exactly those segments.
constexpr int UpperSlices[8] = {105, 75, 45, 15, 90, 60, 30, 0};
constexpr int MiddleSlices[8] = {165, 135, 150, 120, 75, 15, 60, 0};
constexpr int LowerSlices[8] = {105, 90, 75, 60, 45, 30, 15, 0};
constexpr int UpperSliceY = 44, MiddleSliceY = 51, LowerSliceY = 58;
constexpr int UpperSliceHeight = 7, MiddleSliceHeight = 7, LowerSliceHeight = 6;
constexpr int SliceWidth = 15, MiddleLeftWidth = 7;
constexpr Segment UpperIndexSegments[3] = {SegA, SegB, SegF};
constexpr Segment MiddleLeftIndexSegments[3] = {SegE, SegF, SegG};
constexpr Segment MiddleRightIndexSegments[3] = {SegB, SegC, SegG};
constexpr Segment LowerIndexSegments[3] = {SegC, SegD, SegE};

// The glyph sheet.
constexpr int SheetWidth = 187, SheetHeight = 64;
constexpr int BlankGlyph = 10;
constexpr int LargeGlyphWidth = 17, LargeGlyphHeight = 25, LargeGlyphY = 0;
constexpr int SmallGlyphWidth = 12, SmallGlyphHeight = 19, SmallGlyphY = 25;
constexpr int SeparatorWidth = 6, SeparatorHeight = 7;
constexpr int SeparatorDarkX = 127, SeparatorLitX = 133, SeparatorSheetY = 26;
constexpr int MarkerSize = 7, MarkerSheetX = 133, MarkerSheetY = 35;
// Day of the week, Monday first, and the marker's offset along the strip.
constexpr int DayOffsets[7] = {0, 7, 13, 20, 26, 33, 39};

// Places in the watch display, in watch coordinates.
constexpr int LargeDigitX[4] = {2, 19, 42, 59};
constexpr int SmallDigitX[2] = {51, 64};
constexpr int SmallDigitY = 30;
constexpr int SeparatorX = 35, SeparatorY = 19;
constexpr int MarkerStripX = 3, MarkerStripY = 42, MarkerStripWidth = 46;

// The keys: six grids of equal rectangles in face coordinates; key indices run on from 1 in
// group order, and key i of a group stands in column i mod Columns, row i div Columns.
struct KeyGroup {
    int X0, Y0, KeyWidth, KeyHeight, PitchX, PitchY, Columns, Count;
};
constexpr KeyGroup KeyGroups[6] = {
    {53, 335, 40, 20, 63, 54, 5, 10},  {53, 442, 40, 20, 63, 54, 1, 1},   {117, 436, 40, 30, 63, 42, 10, 4},
    {53, 490, 40, 30, 63, 53, 5, 20},  {419, 153, 59, 57, 64, 64, 5, 40}, {474, 67, 75, 50, 127, 64, 2, 2},
};
constexpr int FaceKeyCount = 77;

// The rectangle of face key 1..77.
constexpr Rect KeyRect(int key)
{
    int first = 1;
    for (const KeyGroup& g : KeyGroups) {
        if (key < first + g.Count) {
            const int i = key - first;
            return {g.X0 + (i % g.Columns) * g.PitchX, g.Y0 + (i / g.Columns) * g.PitchY, g.KeyWidth, g.KeyHeight};
        }
        first += g.Count;
    }
    return {0, 0, 0, 0};
}

} // namespace FaceLayout
