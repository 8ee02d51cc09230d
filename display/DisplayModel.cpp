/*
 * Decodes DisplayRam through the DisplayMap tables, either whole into a DisplayFrame or as
 * differences handed to a DisplayPainter. Both ways take their rows from RowWithCursor and their
 * digits from SegmentCode. DisplayModel::Update compares each value with the one last painted and
 * stores it before painting, so a second call with the same RAM and phase paints nothing.
 */
#include "DisplayModel.h"

#include "core/Def.h"

#include <cstring>

using namespace DisplayMap;

CursorPlace CursorOf()
{
    const uint8_t control = DisplayRam[CursorControlByte];
    // Cells 12..15 exist only as numbers: a cursor there shows nowhere.
    const int cell = control & CursorCellBits;
    // No cell is numbered -1, so RowWithCursor then leaves every row its own dots.
    return {cell < CellCount ? cell : -1, (control & CursorUnderlineBit) != 0};
}

uint8_t SegmentCode(int digit)
{
    uint8_t code = 0;
    for (int s = 0; s < SegmentCount; ++s) {
        const SegmentBit& bit = DigitSegments[digit][s];
        // Bit s of the code stands for the table's segment s: with only segments 0 and 2 lit, the
        // code is 0x05.
        if (DisplayRam[bit.Byte] & (1u << bit.Bit))
            code |= uint8_t(1u << s);
    }
    return code;
}

bool IndicatorLit(int indicator) { return (DisplayRam[Indicators[indicator].Byte] & Indicators[indicator].Mask) != 0; }

namespace {

// The cursor's cell in its lit phase shows a full bottom row under six dark rows (underline) or a
// full block, whatever the cell holds.
uint8_t RowWithCursor(int cell, int row, const CursorPlace& cursor)
{
    if (cursor.Cell == cell)
        return (row == RowsPerCell || !cursor.Underline) ? RowDots : 0x00;
    return DisplayRam[CellRowByte(cell, row)];
}

CursorPlace CursorInPhase(uint8_t cursorPhase) { return cursorPhase == 1 ? CursorOf() : CursorPlace{-1, false}; }

} // namespace

uint8_t ShownRow(int cell, int row, uint8_t cursorPhase)
{
    return RowWithCursor(cell, row, CursorInPhase(cursorPhase));
}

DisplayFrame DecodeDisplay(uint8_t cursorPhase)
{
    DisplayFrame frame{};
    for (int cell = 0; cell < CellCount; ++cell)
        for (int row = 1; row <= RowsPerCell; ++row)
            frame.Rows[cell][row - 1] = ShownRow(cell, row, cursorPhase);
    for (int i = 0; i < IndicatorCount; ++i)
        frame.Indicators[i] = IndicatorLit(i);
    for (int d = 0; d < DigitCount; ++d)
        frame.Digits[d] = SegmentCode(d);
    // Taken whatever the phase, so the frame gives the cursor's place even while its rows show
    // none.
    frame.Cursor = CursorOf();
    return frame;
}

DisplayModel::DisplayModel()
{
    std::memset(LastDrawn, 0xFF, sizeof LastDrawn);
    std::memset(SegmentCache, 0xFF, sizeof SegmentCache);
}

void DisplayModel::ResetForShow()
{
    std::memset(LastDrawn, 0xFF, sizeof LastDrawn);
    std::memset(DisplayRam, 0, TrackedBytes);
}

bool DisplayModel::Update(DisplayPainter& painter)
{
    bool painted = false;
    const CursorPlace cursor = CursorInPhase(CursorPhase);
    for (int cell = 0; cell < CellCount; ++cell) {
        for (int row = 1; row <= RowsPerCell; ++row) {
            const int n = CellRowByte(cell, row);
            // The phase goes into this value, so a blink needs no flag of its own: the cursor's
            // rows differ from LastDrawn when it flips.
            const uint8_t v = RowWithCursor(cell, row, cursor);
            if (v == LastDrawn[n])
                continue;
            LastDrawn[n] = v;
            painter.PaintRow(cell, row, v);
            painted = true;
        }
    }

    int indicator = 0;
    for (uint8_t n : IndicatorBytes) {
        const int first = indicator;
        // Relies on the table grouping indicators by byte, in the order of IndicatorBytes. The
        // index moves on before the unchanged check, so a skipped byte still passes its entries:
        // if three share the first byte, the second starts at 3.
        while (indicator < IndicatorCount && Indicators[indicator].Byte == n)
            ++indicator;
        const uint8_t value = DisplayRam[n];
        if (value == LastDrawn[n])
            continue;
        LastDrawn[n] = value;
        for (int i = first; i < indicator; ++i)
            painter.PaintIndicator(i, (value & Indicators[i].Mask) != 0);
        painted = true;
    }

    for (int d = 0; d < DigitCount; ++d) {
        // Each segment names its own byte, so the assembled code is compared, not a RAM byte.
        const uint8_t code = SegmentCode(d);
        if (code == SegmentCache[d])
            continue;
        SegmentCache[d] = code;
        painter.PaintDigit(d, code);
        painted = true;
    }
    return painted;
}
