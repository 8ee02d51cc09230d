// The binary editor: RAM as lines of 16 bytes, shown as bytes or words and as characters. It reads
// and writes Memory directly, only at RAM addresses.
#include "DebugEdits.h"
#include "DebugForm.h"
#include "debugger/Numbers.h"
#include "core/Bus.h"
#include "host/CodePage1251.h"

#include <QPainter>

namespace {

constexpr int BytesPerLine = 16;

int AsciiColumn() { return WordDigits + BytesPerLine * ByteDigits + 18; }
int ValueColumn(int cell, int cellWidth) { return WordDigits + 2 + cell * cellWidth; }
// A RAM size that is no multiple of 16 lets a line run past RamTop: read there, never past Memory.
uint8_t RamByte(uint32_t a) { return a < MemorySize ? Memory[a] : 0; }
uint16_t RamWord(uint16_t a) { return uint16_t(RamByte(a) | (RamByte(a + 1u) << 8)); }
QString Text(const std::string& text) { return QString::fromLatin1(text.data(), qsizetype(text.size())); }

} // namespace

void TDebugForm::BinGroupBoxClick() { ActivateGroup(BinGroupBox, BinEdit); }

void TDebugForm::BinBoxScroll(int position)
{
    BinStart = uint16_t(BytesPerLine * position + RomEnd);
    ActivateGroup(BinGroupBox, BinEdit);
}

void TDebugForm::BinRadioButtonClick(const QRadioButton* button)
{
    BinUnit = button->property("Tag").toInt();
    ActivateGroup(BinGroupBox, BinEdit);
}

void TDebugForm::BinPaintBoxPaint(QPainter& painter)
{
    BeginPanePaint(painter, BinPaintBox);
    const CharGrid grid(BinPaintBox);
    uint16_t a = BinStart;
    for (int i = 0; i < grid.Rows && IsRamAddress(a); ++i) {
        DrawCellText(painter, grid, 0, i, Text(WordToText(a, '0') + ":"));
        // A word takes the place of two byte cells, so the characters stay where they are.
        for (int e = 0; e < BytesPerLine; e += BinUnit) {
            const uint16_t at = uint16_t(a + e);
            const std::string value = BinUnit == 1 ? ByteToText(RamByte(at), '0') : WordToText(RamWord(at), '0');
            DrawCellText(painter, grid, ValueColumn(e, ByteDigits + 1), i, Text(value));
        }
        QString characters;
        for (int j = 0; j < BytesPerLine; ++j) {
            const uint8_t b = RamByte(a + uint32_t(j));
            characters += QLatin1Char(b >= 0x20 && b <= 0x7E ? char(b) : '.');
        }
        DrawCellText(painter, grid, AsciiColumn(), i, characters);
        a = uint16_t(a + BytesPerLine);
    }
    SetScrollParams(BinScrollBar, (BinStart - RomEnd) / BytesPerLine, 0, RamSize / BytesPerLine - grid.Rows);
    BinScrollBar->setPageStep(std::max(1, grid.Rows));
}

void TDebugForm::BinPaintBoxMouseDown(int x, int y)
{
    ActivateGroup(BinGroupBox, BinEdit);
    const CharGrid grid(BinPaintBox);
    const int c = grid.Column(x), l = grid.Line(y);
    const int fieldWidth = BinUnit == 2 ? WordDigits : ByteDigits;
    const int cellWidth = (ByteDigits + 1) * BinUnit;
    const int firstValue = WordDigits + 2;
    if (l >= grid.Rows)
        return;
    if (l == 0 && c < WordDigits) {
        EditMode = EditBinAddress;
        EditTarget = 0;
        BinEdit->UpperCase = true;
        PlaceEdit(BinPaintBox, BinEdit, 0, WordDigits, 0);
    } else if (c >= firstValue && c < AsciiColumn() && (c - firstValue) % cellWidth < fieldWidth) {
        const int k = (c - firstValue) / cellWidth;
        const uint16_t target = uint16_t(BinStart + BytesPerLine * l + BinUnit * k);
        if (!IsRamAddress(target))
            return;
        EditTarget = target;
        EditMode = EditBinValue;
        BinEdit->UpperCase = true;
        PlaceEdit(BinPaintBox, BinEdit, ValueColumn(k, cellWidth), fieldWidth, l);
    } else if (c >= AsciiColumn() && c < AsciiColumn() + BytesPerLine) {
        const uint16_t target = uint16_t(BinStart + BytesPerLine * l + (c - AsciiColumn()));
        if (!IsRamAddress(target))
            return;
        EditTarget = target;
        EditMode = EditBinChar;
        BinEdit->UpperCase = false;
        PlaceEdit(BinPaintBox, BinEdit, c, 1, l);
    }
}

void TDebugForm::BinEditKeyDown(int key)
{
    const int p = ScrollKeyPosition(key, BinScrollBar);
    const int rows = CharGrid(BinPaintBox).Rows;
    const std::string text = BinEdit->text().toLatin1().toStdString();
    if (p >= 0 && EditMode == EditNone) {
        BinStart = uint16_t(BytesPerLine * p + RomEnd);
        BinPaintBox->update();
    } else if (IsEnterKey(key) && EditMode == EditBinAddress) {
        // The whole page must lie in RAM; otherwise the view stays.
        const uint16_t v = uint16_t(TextToNumber(text, Radix)) & 0xFFF0;
        if (IsRamAddress(v) && IsRamAddress(uint16_t(v + BytesPerLine * rows)))
            BinStart = v;
        EndEdit();
    } else if (IsEnterKey(key) && EditMode == EditBinValue) {
        const uint16_t v = uint16_t(TextToNumber(text, Radix));
        Memory[EditTarget] = uint8_t(v);
        if (BinUnit == 2)
            Memory[EditTarget + 1] = uint8_t(v >> 8);
        EndEdit();
    } else if (IsEnterKey(key) && EditMode == EditBinChar) {
        // An empty field has no character to store: the edit closes and the byte stays.
        const QString typed = BinEdit->text();
        if (!typed.isEmpty()) {
            const int code = UnicodeToCp1251(typed.front().unicode());
            Memory[EditTarget] = uint8_t(code >= 0 ? code : '?');
        }
        EndEdit();
    } else if (key == Qt::Key_Escape) {
        EndEdit();
    }
}

void TDebugForm::BinEditChange()
{
    if (EditMode == EditBinAddress || EditMode == EditBinValue)
        FilterDigits(BinEdit, Radix);
}
