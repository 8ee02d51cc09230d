#include "Lcd.h"

#include "PictureCopy.h"
#include "core/Def.h"

#include <cstring>
#include <iterator>

namespace {

constexpr int CellCount = 12;
constexpr int RowsPerCell = 7;
constexpr int CellPitch = 22, DotPitchX = 3, DotPitchY = 4;
constexpr int DotWidth = 2, DotHeight = 3;
constexpr int FirstDotRow = 32;
constexpr QRgb LitDot = 0xFF000000;

struct Indicator {
    uint8_t Byte, Mask;
    int X, Y, Width, Height;
};

// Grouped by byte, in the order the bytes are examined.
constexpr Indicator Indicators[] = {
    {0x00, 0x01, 2, 10, 12, 12},   {0x00, 0x02, 3, 0, 15, 11},    {0x08, 0x02, 19, 8, 8, 7},
    {0x08, 0x04, 19, 15, 8, 7},    {0x08, 0x08, 31, 11, 21, 11},  {0x08, 0x10, 34, 0, 14, 11},
    {0x10, 0x02, 55, 0, 15, 11},   {0x10, 0x04, 55, 11, 15, 11},  {0x10, 0x08, 72, 0, 15, 12},
    {0x10, 0x10, 72, 11, 15, 11},  {0x18, 0x08, 90, 0, 22, 11},   {0x18, 0x10, 90, 11, 22, 12},
    {0x20, 0x08, 114, 0, 9, 10},   {0x20, 0x10, 114, 10, 9, 10},  {0x28, 0x02, 125, 0, 10, 10},
    {0x28, 0x04, 125, 10, 10, 10}, {0x28, 0x08, 138, 0, 10, 10},  {0x28, 0x10, 138, 10, 10, 10},
    {0x50, 0x02, 209, 3, 9, 20},   {0x58, 0x10, 241, 0, 15, 11},
};
constexpr uint8_t IndicatorBytes[] = {0x00, 0x08, 0x10, 0x18, 0x20, 0x28, 0x50, 0x58};

// Where the firmware keeps each segment of each digit: byte index and bit number.
struct SegmentBit {
    uint8_t Byte, Bit;
};
struct SegmentDigit {
    int X;
    SegmentBit Segments[7]; // a, b, c, d, e, f, g
};
constexpr SegmentDigit Digits[LcdDigitCount] = {
    {153, {{0x38, 1}, {0x38, 0}, {0x30, 4}, {0x30, 3}, {0x30, 2}, {0x30, 0}, {0x30, 1}}},
    {172, {{0x40, 3}, {0x40, 2}, {0x40, 1}, {0x40, 0}, {0x38, 4}, {0x38, 2}, {0x38, 3}}},
    {191, {{0x50, 0}, {0x48, 4}, {0x48, 3}, {0x48, 2}, {0x48, 1}, {0x40, 4}, {0x48, 0}}},
    {219, {{0x58, 3}, {0x58, 2}, {0x58, 1}, {0x58, 0}, {0x50, 4}, {0x50, 2}, {0x50, 3}}},
};

// x of each slice in GlyphSheet, by the index composed from three segments.
constexpr int UpperSlices[8] = {105, 75, 45, 15, 90, 60, 30, 0};
constexpr int MiddleSlices[8] = {165, 135, 150, 120, 75, 15, 60, 0};
constexpr int LowerSlices[8] = {105, 90, 75, 60, 45, 30, 15, 0};
constexpr int UpperSliceY = 44, MiddleSliceY = 51, LowerSliceY = 58;
constexpr int SliceWidth = 15, MiddleLeftWidth = 7;

uint8_t GatherCode(const SegmentDigit& digit)
{
    uint8_t code = 0;
    for (int s = 0; s < 7; ++s)
        if (DisplayRam[digit.Segments[s].Byte] & (1u << digit.Segments[s].Bit))
            code |= uint8_t(1u << s);
    return code;
}

} // namespace

Lcd::Lcd(FacePictures& pictures) : Pictures(pictures)
{
    std::memset(LastDrawn, 0xFF, sizeof LastDrawn);
    std::memset(SegmentCache, 0xFF, sizeof SegmentCache);
}

void Lcd::ResetForShow()
{
    QImage& buffer = Pictures.LcdBuffer;
    if (buffer.width() != LcdWidth || buffer.height() != LcdHeight || buffer.format() != QImage::Format_RGB32)
        buffer = QImage(LcdWidth, LcdHeight, QImage::Format_RGB32);
    FillRect(buffer, 0, 0, LcdWidth, LcdHeight, Pictures.LcdBackground);
    std::memset(LastDrawn, 0xFF, sizeof LastDrawn);
    std::memset(DisplayRam, 0, LcdTrackedBytes);
    LcdChanged = true;
}

void Lcd::DrawCharacterRow(int cell, int row, uint8_t dots)
{
    const int y = FirstDotRow + DotPitchY * (row - 1);
    for (int bit = 0; bit < 5; ++bit) {
        const QRgb colour = (dots >> bit) & 1 ? LitDot : Pictures.LcdBackground;
        FillRect(Pictures.LcdBuffer, CellPitch * cell + DotPitchX * bit, y, DotWidth, DotHeight, colour);
    }
}

void Lcd::RenderLcd()
{
    const uint8_t cursor = DisplayRam[CursorControlByte];
    // Cells 12..15 exist only as numbers: a cursor there shows nowhere.
    const int cursorCell = CursorPhase == 1 ? (cursor & 0x0F) : -1;
    const bool underline = (cursor & 0x10) != 0;

    for (int cell = 0; cell < CellCount; ++cell) {
        for (int row = 1; row <= RowsPerCell; ++row) {
            const int n = 8 * cell + row;
            uint8_t v = DisplayRam[n];
            if (cell == cursorCell)
                v = (row == RowsPerCell || !underline) ? 0x1F : 0x00;
            if (v == LastDrawn[n])
                continue;
            LcdChanged = true;
            LastDrawn[n] = v;
            DrawCharacterRow(cell, row, v);
        }
    }

    const Indicator* indicator = Indicators;
    const Indicator* const indicatorsEnd = std::end(Indicators);
    for (uint8_t n : IndicatorBytes) {
        const Indicator* first = indicator;
        while (indicator != indicatorsEnd && indicator->Byte == n)
            ++indicator;
        const uint8_t value = DisplayRam[n];
        if (value == LastDrawn[n])
            continue;
        LastDrawn[n] = value;
        for (const Indicator* i = first; i != indicator; ++i)
            DrawIndicator(i->X, i->Y, i->Width, i->Height, (value & i->Mask) != 0);
    }

    for (int d = 0; d < LcdDigitCount; ++d) {
        const uint8_t code = GatherCode(Digits[d]);
        if (code == SegmentCache[d])
            continue;
        SegmentCache[d] = code;
        DrawSegmentDigit(Digits[d].X, code);
    }
}

void Lcd::DrawIndicator(int x, int y, int width, int height, bool lit)
{
    if (lit)
        CopyRect(Pictures.LcdBuffer, x, y, Pictures.IndicatorStrip, x, y, width, height, Pictures.LcdBackground);
    else
        FillRect(Pictures.LcdBuffer, x, y, width, height, Pictures.LcdBackground);
    LcdChanged = true;
}

void Lcd::DrawSegmentDigit(int x, uint8_t code)
{
    const int a = code & 1, b = (code >> 1) & 1, c = (code >> 2) & 1, d = (code >> 3) & 1;
    const int e = (code >> 4) & 1, f = (code >> 5) & 1, g = (code >> 6) & 1;
    QImage& buffer = Pictures.LcdBuffer;
    const QImage& sheet = Pictures.GlyphSheet;
    const QRgb missing = Pictures.LcdBackground;
    // A middle slice holds the left-side segments in its left 7 columns and the right-side ones in
    // the other 8, so the two halves of one digit may come from different slices.
    CopyRect(buffer, x, 0, sheet, UpperSlices[a + 2 * b + 4 * f], UpperSliceY, SliceWidth, 7, missing);
    CopyRect(buffer, x, 7, sheet, MiddleSlices[e + 2 * f + 4 * g], MiddleSliceY, MiddleLeftWidth, 7, missing);
    CopyRect(buffer, x + MiddleLeftWidth, 7, sheet, MiddleSlices[b + 2 * c + 4 * g] + MiddleLeftWidth,
             MiddleSliceY, SliceWidth - MiddleLeftWidth, 7, missing);
    CopyRect(buffer, x, 14, sheet, LowerSlices[c + 2 * d + 4 * e], LowerSliceY, SliceWidth, 6, missing);
    LcdChanged = true;
}

bool Lcd::RefreshStep()
{
    RenderLcd();
    const bool changed = LcdChanged;
    LcdChanged = false;
    return changed;
}
