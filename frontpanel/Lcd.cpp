/*
 * Draws into LcdBuffer what the display model reports as changed, and keeps one flag, LcdChanged,
 * that says the window is behind. RefreshStep starts the path: RenderLcd lets the model compare
 * its memory with what was last drawn, and the model calls back the Paint methods for what
 * differs. Each drawing method sets the flag itself, so a direct call is noticed too.
 */
#include "Lcd.h"

#include "FaceLayout.h"
#include "PictureCopy.h"

using namespace FaceLayout;

namespace {

constexpr QRgb LitDot = 0xFF000000;

} // namespace

void Lcd::ResetForShow()
{
    QImage& buffer = Pictures.LcdBuffer;
    if (buffer.width() != LcdWidth || buffer.height() != LcdHeight || buffer.format() != QImage::Format_RGB32)
        buffer = QImage(LcdWidth, LcdHeight, QImage::Format_RGB32);
    // The background fill must match the model's reset on the next line: both stand for an LCD
    // with nothing drawn yet.
    FillRect(buffer, 0, 0, LcdWidth, LcdHeight, Pictures.LcdBackground);
    DisplayModel::ResetForShow();
    LcdChanged = true;
}

// All five dots are drawn, not only the changed ones.
void Lcd::PaintRow(int cell, int row, uint8_t dots)
{
    // Rows count from 1, so row 1 lands exactly on FirstDotRow. Bit 0 is the leftmost dot.
    const int y = FirstDotRow + DotPitchY * (row - 1);
    for (int bit = 0; bit < DisplayMap::DotsPerRow; ++bit) {
        const QRgb colour = (dots >> bit) & 1 ? LitDot : Pictures.LcdBackground;
        FillRect(Pictures.LcdBuffer, CellPitch * cell + DotPitchX * bit, y, DotWidth, DotHeight, colour);
    }
    LcdChanged = true;
}

void Lcd::PaintIndicator(int indicator, bool lit)
{
    const Rect& place = IndicatorPlaces[indicator];
    DrawIndicator(place.X, place.Y, place.Width, place.Height, lit);
}

void Lcd::PaintDigit(int digit, uint8_t code) { DrawSegmentDigit(SegmentDigitX[digit], code); }

void Lcd::DrawIndicator(int x, int y, int width, int height, bool lit)
{
    if (lit)
        CopyRect(Pictures.LcdBuffer, x, y, Pictures.IndicatorStrip, x, y, width, height, Pictures.LcdBackground);
    else
        FillRect(Pictures.LcdBuffer, x, y, width, height, Pictures.LcdBackground);
    LcdChanged = true;
}

// Each slice index packs the three segments that meet in that slice. With code 0x06 only b and c
// are lit: upper index 2, left middle 0, right middle 1 + 2 = 3, lower 1.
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
    // Cleared once reported, so a caller that ignores true loses that repaint.
    LcdChanged = false;
    return changed;
}
