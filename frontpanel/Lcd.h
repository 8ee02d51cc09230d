// The LCD drawn into FacePictures::LcdBuffer: the display model (display/) decides what changed in
// DisplayRam; this class draws it with the face's pictures: dots as solid rectangles, indicators
// copied from IndicatorStrip, digits composed from GlyphSheet's slices.
#pragma once

#include "Pictures.h"
#include "display/DisplayModel.h"

#include <cstdint>

constexpr int LcdTrackedBytes = DisplayMap::TrackedBytes;         // DisplayRam bytes 0x00..0x5F
constexpr int CursorControlByte = DisplayMap::CursorControlByte;  // the cursor cell and form
constexpr int LcdDigitCount = DisplayMap::DigitCount;

class Lcd : public DisplayModel, private DisplayPainter {
public:
    // The pictures belong to the main window and must outlive this object.
    explicit Lcd(FacePictures& pictures) : Pictures(pictures) {}

    bool LcdChanged = false; // LcdBuffer was drawn into since it last reached the window

    // The LCD's share of the show sequence: fills all of LcdBuffer with LcdBackground,
    // LastDrawn[0..95] = 0xFF, DisplayRam[0..95] = 0 and sets LcdChanged.
    void ResetForShow();

    // Brings LcdBuffer up to date with DisplayRam; sets LcdChanged when it drew anything.
    void RenderLcd() { Update(*this); }
    void DrawIndicator(int x, int y, int width, int height, bool lit);
    void DrawSegmentDigit(int x, uint8_t code);

    // The refresh timer's work: RenderLcd, then reports and clears LcdChanged. On true the window
    // must bring the LCD rectangle (LcdX, LcdY, LcdWidth x LcdHeight) of the screen up to date.
    bool RefreshStep();

private:
    void PaintRow(int cell, int row, uint8_t dots) override;
    void PaintIndicator(int indicator, bool lit) override;
    void PaintDigit(int digit, uint8_t code) override;

    FacePictures& Pictures;
};
