#include "Lcd.h"

#include "FaceLayout.h"
#include "PictureCopy.h"
#include "core/Def.h"

#include <cstring>
#include <iterator>

using namespace FaceLayout;

namespace {

constexpr int CellCount = 12;
constexpr int RowsPerCell = 7;
constexpr int CellPitch = 22, DotPitchX = 3, DotPitchY = 4;
constexpr int DotWidth = 2, DotHeight = 3;
constexpr int FirstDotRow = 32;
constexpr QRgb LitDot = 0xFF000000;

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
            DrawIndicator(i->Place.X, i->Place.Y, i->Place.Width, i->Place.Height, (value & i->Mask) != 0);
    }

    for (int d = 0; d < LcdDigitCount; ++d) {
        const uint8_t code = GatherCode(SegmentDigits[d]);
        if (code == SegmentCache[d])
            continue;
        SegmentCache[d] = code;
        DrawSegmentDigit(SegmentDigits[d].X, code);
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
    constexpr int middleTop = UpperSliceHeight, lowerTop = UpperSliceHeight + MiddleSliceHeight;
    CopyRect(buffer, x, 0, sheet, UpperSlices[a + 2 * b + 4 * f], UpperSliceY, SliceWidth, UpperSliceHeight, missing);
    CopyRect(buffer, x, middleTop, sheet, MiddleSlices[e + 2 * f + 4 * g], MiddleSliceY, MiddleLeftWidth,
             MiddleSliceHeight, missing);
    CopyRect(buffer, x + MiddleLeftWidth, middleTop, sheet, MiddleSlices[b + 2 * c + 4 * g] + MiddleLeftWidth,
             MiddleSliceY, SliceWidth - MiddleLeftWidth, MiddleSliceHeight, missing);
    CopyRect(buffer, x, lowerTop, sheet, LowerSlices[c + 2 * d + 4 * e], LowerSliceY, SliceWidth, LowerSliceHeight,
             missing);
    LcdChanged = true;
}

bool Lcd::RefreshStep()
{
    RenderLcd();
    const bool changed = LcdChanged;
    LcdChanged = false;
    return changed;
}
