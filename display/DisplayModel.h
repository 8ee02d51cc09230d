// The LCD as a front end sees it, decoded from DisplayRam through the display map: the dots of
// each character row (with the blinking cursor applied), the indicators and the four digits' segment
// codes. The model keeps what each element was last drawn with, so that a refresh in which nothing
// changed draws nothing; how an element is drawn belongs to the front end (DisplayPainter).
#pragma once

#include "core/DisplayMap.h"

#include <cstdint>

// Where the cursor shows, decoded from the cursor control byte.
struct CursorPlace {
    int Cell;       // 0..11, or -1 when the cell number is 12..15 (no cursor anywhere)
    bool Underline; // else a block
};
CursorPlace CursorOf();

// The segment code of digit 0..3 as DisplayRam holds it.
uint8_t SegmentCode(int digit);
// Whether indicator 0..19 of DisplayMap::Indicators is lit.
bool IndicatorLit(int indicator);
// The dots row 1..7 of cell 0..11 shows; while cursorPhase is 1 the cursor's cell shows the cursor
// in place of its own content.
uint8_t ShownRow(int cell, int row, uint8_t cursorPhase);

// Everything the LCD shows at one moment, for front ends that draw it whole.
struct DisplayFrame {
    uint8_t Rows[DisplayMap::CellCount][DisplayMap::RowsPerCell]; // cursor applied
    bool Indicators[DisplayMap::IndicatorCount];
    uint8_t Digits[DisplayMap::DigitCount];
    CursorPlace Cursor;
};
DisplayFrame DecodeDisplay(uint8_t cursorPhase);

// What a front end draws when an element changed.
class DisplayPainter {
public:
    virtual void PaintRow(int cell, int row, uint8_t dots) = 0;
    // Every indicator of a changed indicator byte is painted, in table order.
    virtual void PaintIndicator(int indicator, bool lit) = 0;
    virtual void PaintDigit(int digit, uint8_t code) = 0;

protected:
    ~DisplayPainter() = default;
};

class DisplayModel {
public:
    DisplayModel();

    // Value last drawn for DisplayRam byte n; for character rows after the cursor was applied.
    uint8_t LastDrawn[DisplayMap::TrackedBytes];
    // Segment code last drawn at each digit place; 0xFF only from construction on, never reset.
    uint8_t SegmentCache[DisplayMap::DigitCount];
    uint8_t CursorPhase = 0; // the cursor shows while it is 1

    // The show sequence's share: LastDrawn[0..95] = 0xFF and DisplayRam[0..95] = 0, so that the
    // next update paints every row and indicator.
    void ResetForShow();

    // Compares DisplayRam with what was last drawn and paints what changed: character rows, then
    // indicator bytes in the order of DisplayMap::IndicatorBytes, then digits. True when anything
    // was painted.
    bool Update(DisplayPainter& painter);

    // The cursor timer's work: toggles CursorPhase; the next update shows it.
    void CursorStep() { CursorPhase ^= 1; }
};
