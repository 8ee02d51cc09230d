// The LCD: twelve 5 x 7 character cells, the blinking cursor, 20 indicators and four seven-segment
// digits, drawn from DisplayRam into FacePictures::LcdBuffer. Every element keeps the value it was
// last drawn with, so a refresh in which nothing changed draws nothing.
#pragma once

#include "Pictures.h"

#include <cstdint>

constexpr int LcdTrackedBytes = 96;     // DisplayRam bytes 0x00..0x5F compared with LastDrawn
constexpr int CursorControlByte = 0x60; // DisplayRam byte of the cursor cell and form
constexpr int LcdDigitCount = 4;

class Lcd {
public:
    // The pictures belong to the main window and must outlive this object.
    explicit Lcd(FacePictures& pictures);

    // Value last drawn for DisplayRam byte n; for character rows after the cursor was applied.
    uint8_t LastDrawn[LcdTrackedBytes];
    // SegmentCode last drawn at each digit place; 0xFF only from construction on, never reset.
    uint8_t SegmentCache[LcdDigitCount];
    uint8_t CursorPhase = 0; // the cursor shows while it is 1
    bool LcdChanged = false; // LcdBuffer was drawn into since it last reached the window

    // The LCD's share of the show sequence: fills all of LcdBuffer with LcdBackground,
    // LastDrawn[0..95] = 0xFF, DisplayRam[0..95] = 0 and sets LcdChanged.
    void ResetForShow();

    // Brings LcdBuffer up to date with DisplayRam; sets LcdChanged when it drew anything.
    void RenderLcd();
    void DrawIndicator(int x, int y, int width, int height, bool lit);
    void DrawSegmentDigit(int x, uint8_t code);

    // The refresh timer's work: RenderLcd, then reports and clears LcdChanged. On true the window
    // must bring the LCD rectangle (LcdX, LcdY, LcdWidth x LcdHeight) of the screen up to date.
    bool RefreshStep();
    // The cursor timer's work: toggles CursorPhase; the next refresh shows it.
    void CursorStep() { CursorPhase ^= 1; }

private:
    void DrawCharacterRow(int cell, int row, uint8_t dots);

    FacePictures& Pictures;
};
