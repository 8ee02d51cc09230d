/*
 * Shows memory as lines of 16 bytes, in byte or word cells with a column of characters, and edits
 * it in place. BinStart is the address of the top line and BinUnit the bytes in a cell; painting,
 * scrolling and mouse handling all work from these two. A click turns a grid position into an
 * address and opens the shared edit in one of three modes, and BinEditKeyDown uses that mode to
 * move the page or store what was typed.
 */
#include "DebugBinPane.h"
#include "LatinText.h"

#include "DebugAddresses.h"
#include "DebugChanges.h"
#include "DebugEdits.h"
#include "debugger/Numbers.h"
#include "core/Bus.h"
#include "host/CodePage1251.h"

#include <QPainter>
#include <QRadioButton>

namespace {

constexpr int BytesPerLine = 16;

// The 18 is two columns for the colon and blank after the address, and one blank after each of the
// 16 byte cells. With 4-digit words and 2-digit bytes the characters start at column 54.
int AsciiColumn() { return WordDigits + BytesPerLine * ByteDigits + 18; }
int ValueColumn(int cell, int cellWidth) { return WordDigits + 2 + cell * cellWidth; }
// The whole address space: RAM, the display memory, and read-only what else the processor reads.
uint8_t RamByte(uint32_t a) { return ShownByte(uint16_t(a)); }
// The low byte comes first. The word at FFFF takes its high byte from 0000, as RamByte cuts the
// address to 16 bits.
uint16_t RamWord(uint16_t a) { return uint16_t(RamByte(a) | (RamByte(a + 1u) << 8)); }
// 4096 lines. With 20 rows LastStart gives FEC0, so the page ends at FFFF. It counts at least one
// row, because 4096 lines times 16 would wrap to 0.
constexpr int Lines = 0x10000 / BytesPerLine;
// The first line of the last page that fits in the address space.
uint16_t LastStart(int rows) { return uint16_t(BytesPerLine * std::max(0, Lines - std::max(1, rows))); }

} // namespace

void TBinPane::BinGroupBoxClick() { editing.ActivateGroup(Controls.GroupBox, Controls.Edit); }

void TBinPane::BinBoxScroll(int position)
{
    BinStart = uint16_t(BytesPerLine * position);
    editing.ActivateGroup(Controls.GroupBox, Controls.Edit);
}

void TBinPane::BinRadioButtonClick(const QRadioButton* button)
{
    // The button's tag is the cell size, 1 or 2 bytes. It is the step of the paint loop, so it
    // must not be 0.
    BinUnit = button->property("Tag").toInt();
    editing.ActivateGroup(Controls.GroupBox, Controls.Edit);
}

void TBinPane::BinPaintBoxPaint(QPainter& painter)
{
    BeginPanePaint(painter, Controls.PaintBox);
    const CharGrid grid(Controls.PaintBox);
    uint16_t a = BinStart;
    const QPen textPen = painter.pen();
    // The end is tested in 32 bits, since the 16-bit a wraps to 0 after the last line.
    for (int i = 0; i < grid.Rows && uint32_t(BinStart) + uint32_t(BytesPerLine * i) < 0x10000; ++i) {
        DrawCellText(painter, grid, 0, i, LatinText(WordToText(a, '0') + ":"));
        // A word takes the place of two byte cells, so the characters stay where they are.
        for (int e = 0; e < BytesPerLine; e += BinUnit) {
            const uint16_t at = uint16_t(a + e);
            const std::string value = BinUnit == 1 ? ByteToText(RamByte(at), '0') : WordToText(RamWord(at), '0');
            // Changes may be null, and then nothing is marked. A word is marked when either of its
            // bytes has changed.
            const bool changed = Changes && (Changes->Byte(at) || (BinUnit == 2 && Changes->Byte(uint16_t(at + 1))));
            painter.setPen(changed ? QPen(ChangedColor) : textPen);
            DrawCellText(painter, grid, ValueColumn(e, ByteDigits + 1), i, LatinText(value));
            // The pen is put back so that the addresses and characters keep the text colour.
            painter.setPen(textPen);
        }
        QString characters;
        for (int j = 0; j < BytesPerLine; ++j) {
            const uint8_t b = RamByte(a + uint32_t(j));
            characters += QLatin1Char(b >= 0x20 && b <= 0x7E ? char(b) : '.');
        }
        DrawCellText(painter, grid, AsciiColumn(), i, characters);
        a = uint16_t(a + BytesPerLine);
    }
    // The number of rows follows the box's size, so the scroll range is set again after each
    // paint.
    UpdateScrollBar();
}

void TBinPane::UpdateScrollBar()
{
    const int rows = CharGrid(Controls.PaintBox).Rows;
    // The bar counts lines, not bytes; BinBoxScroll multiplies its position by 16 again.
    SetScrollParams(Controls.ScrollBar, BinStart / BytesPerLine, 0, LastStart(rows) / BytesPerLine);
    Controls.ScrollBar->setPageStep(std::max(1, rows));
}

void TBinPane::BinPaintBoxMouseDown(int x, int y)
{
    editing.ActivateGroup(Controls.GroupBox, Controls.Edit);
    const CharGrid grid(Controls.PaintBox);
    const int c = grid.Column(x), l = grid.Line(y);
    const int fieldWidth = BinUnit == 2 ? WordDigits : ByteDigits;
    const int cellWidth = (ByteDigits + 1) * BinUnit;
    const int firstValue = WordDigits + 2;
    if (l >= grid.Rows)
        return;
    // Only the address of the top line can be edited, as the others follow from it.
    if (l == 0 && c < WordDigits) {
        editing.EditMode = EditBinAddress;
        editing.EditTarget = 0;
        Controls.Edit->UpperCase = AddressFieldUpperCase(*editing.Symbols);
        const int length = AddressFieldLength(*editing.Symbols);
        editing.PlaceEdit(Controls.PaintBox, Controls.Edit, 0, std::min(length, grid.Cols), 0);
        // The box is no wider than the grid, but a longer name can still be typed into it.
        Controls.Edit->setMaxLength(length);
    } else if (c >= firstValue && c < AsciiColumn() && (c - firstValue) % cellWidth < fieldWidth) {
        // The test above leaves out clicks on the blanks between cells. With words of 4 digits and
        // bytes of 2, column 20 is 14 past the first value and a cell is 6 wide, so k is 2 and the
        // address is the line's start plus 4.
        const int k = (c - firstValue) / cellWidth;
        const uint16_t target = uint16_t(BinStart + BytesPerLine * l + BinUnit * k);
        if (!EditableByte(target))
            return; // ROM and I/O are shown, not changed
        editing.EditTarget = target;
        editing.EditMode = EditBinValue;
        Controls.Edit->UpperCase = true;
        editing.PlaceEdit(Controls.PaintBox, Controls.Edit, ValueColumn(k, cellWidth), fieldWidth, l);
    } else if (c >= AsciiColumn() && c < AsciiColumn() + BytesPerLine) {
        const uint16_t target = uint16_t(BinStart + BytesPerLine * l + (c - AsciiColumn()));
        if (!EditableByte(target))
            return;
        editing.EditTarget = target;
        editing.EditMode = EditBinChar;
        // Characters are stored as typed, so small letters must stay small.
        Controls.Edit->UpperCase = false;
        editing.PlaceEdit(Controls.PaintBox, Controls.Edit, c, 1, l);
    }
}

void TBinPane::BinEditKeyDown(int key)
{
    const int p = ScrollKeyPosition(key, Controls.ScrollBar);
    const int rows = CharGrid(Controls.PaintBox).Rows;
    const std::string text = Controls.Edit->text().toLatin1().toStdString();
    // Scroll keys move the page only while no edit is open, so EditTarget and the place of the box
    // keep matching the lines shown.
    if (p >= 0 && editing.EditMode == EditNone) {
        BinStart = uint16_t(BytesPerLine * p);
        UpdateScrollBar();
        Controls.PaintBox->update();
    } else if (IsEnterKey(key) && editing.EditMode == EditBinAddress) {
        // A name no label has leaves the edit open to be mended.
        const std::optional<int32_t> address = AddressFromText(Controls.Edit->text(), *editing.Symbols);
        if (!address)
            return;
        // Any address of the 64 KiB; the page ends at FFFF at the latest.
        BinStart = std::min<uint16_t>(uint16_t(*address) & 0xFFF0, LastStart(rows));
        editing.EndEdit();
    } else if (IsEnterKey(key) && editing.EditMode == EditBinValue) {
        const uint16_t v = uint16_t(TextToNumber(text, Radix));
        // The low byte goes to the lower address, as RamWord reads it: 0x1234 typed at 1000 stores
        // 34 there and 12 at 1001.
        StoreShownByte(editing.EditTarget, uint8_t(v));
        if (BinUnit == 2)
            StoreShownByte(uint16_t(editing.EditTarget + 1), uint8_t(v >> 8));
        editing.EndEdit();
    } else if (IsEnterKey(key) && editing.EditMode == EditBinChar) {
        // An empty field has no character to store: the edit closes and the byte stays.
        const QString typed = Controls.Edit->text();
        if (!typed.isEmpty()) {
            // A character outside code page 1251 gives a negative code and is stored as a question
            // mark. A Cyrillic letter is stored as its one-byte code, though the pane then shows
            // it as a dot.
            const int code = UnicodeToCp1251(typed.front().unicode());
            StoreShownByte(editing.EditTarget, uint8_t(code >= 0 ? code : '?'));
        }
        editing.EndEdit();
    } else if (key == Qt::Key_Escape) {
        editing.EndEdit();
    }
}

void TBinPane::BinEditChange()
{
    // A character edit is not filtered, since any character may be typed there.
    if (editing.EditMode == EditBinAddress)
        FilterAddress(Controls.Edit, *editing.Symbols);
    else if (editing.EditMode == EditBinValue)
        FilterDigits(Controls.Edit, Radix);
}
