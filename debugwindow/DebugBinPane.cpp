#include "DebugBinPane.h"

#include "DebugAddresses.h"
#include "DebugEdits.h"
#include "debugger/Numbers.h"
#include "core/Bus.h"
#include "host/CodePage1251.h"

#include <QPainter>
#include <QRadioButton>

namespace {

constexpr int BytesPerLine = 16;

int AsciiColumn() { return WordDigits + BytesPerLine * ByteDigits + 18; }
int ValueColumn(int cell, int cellWidth) { return WordDigits + 2 + cell * cellWidth; }
// A RAM size that is no multiple of 16 lets a line run past RamTop: read there, never past Memory.
uint8_t RamByte(uint32_t a) { return a < MemorySize ? Memory[a] : 0; }
uint16_t RamWord(uint16_t a) { return uint16_t(RamByte(a) | (RamByte(a + 1u) << 8)); }
QString Text(const std::string& text) { return QString::fromLatin1(text.data(), qsizetype(text.size())); }

} // namespace

void TBinPane::BinGroupBoxClick() { editing.ActivateGroup(Controls.GroupBox, Controls.Edit); }

void TBinPane::BinBoxScroll(int position)
{
    BinStart = uint16_t(BytesPerLine * position + RomEnd);
    editing.ActivateGroup(Controls.GroupBox, Controls.Edit);
}

void TBinPane::BinRadioButtonClick(const QRadioButton* button)
{
    BinUnit = button->property("Tag").toInt();
    editing.ActivateGroup(Controls.GroupBox, Controls.Edit);
}

void TBinPane::BinPaintBoxPaint(QPainter& painter)
{
    BeginPanePaint(painter, Controls.PaintBox);
    const CharGrid grid(Controls.PaintBox);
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
    UpdateScrollBar();
}

void TBinPane::UpdateScrollBar()
{
    const int rows = CharGrid(Controls.PaintBox).Rows;
    SetScrollParams(Controls.ScrollBar, (BinStart - RomEnd) / BytesPerLine, 0, RamSize / BytesPerLine - rows);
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
    if (l == 0 && c < WordDigits) {
        editing.EditMode = EditBinAddress;
        editing.EditTarget = 0;
        Controls.Edit->UpperCase = AddressFieldUpperCase(*editing.Symbols);
        const int length = AddressFieldLength(*editing.Symbols);
        editing.PlaceEdit(Controls.PaintBox, Controls.Edit, 0, std::min(length, grid.Cols), 0);
        Controls.Edit->setMaxLength(length);
    } else if (c >= firstValue && c < AsciiColumn() && (c - firstValue) % cellWidth < fieldWidth) {
        const int k = (c - firstValue) / cellWidth;
        const uint16_t target = uint16_t(BinStart + BytesPerLine * l + BinUnit * k);
        if (!IsRamAddress(target))
            return;
        editing.EditTarget = target;
        editing.EditMode = EditBinValue;
        Controls.Edit->UpperCase = true;
        editing.PlaceEdit(Controls.PaintBox, Controls.Edit, ValueColumn(k, cellWidth), fieldWidth, l);
    } else if (c >= AsciiColumn() && c < AsciiColumn() + BytesPerLine) {
        const uint16_t target = uint16_t(BinStart + BytesPerLine * l + (c - AsciiColumn()));
        if (!IsRamAddress(target))
            return;
        editing.EditTarget = target;
        editing.EditMode = EditBinChar;
        Controls.Edit->UpperCase = false;
        editing.PlaceEdit(Controls.PaintBox, Controls.Edit, c, 1, l);
    }
}

void TBinPane::BinEditKeyDown(int key)
{
    const int p = ScrollKeyPosition(key, Controls.ScrollBar);
    const int rows = CharGrid(Controls.PaintBox).Rows;
    const std::string text = Controls.Edit->text().toLatin1().toStdString();
    if (p >= 0 && editing.EditMode == EditNone) {
        BinStart = uint16_t(BytesPerLine * p + RomEnd);
        UpdateScrollBar();
        Controls.PaintBox->update();
    } else if (IsEnterKey(key) && editing.EditMode == EditBinAddress) {
        // A name no label has leaves the edit open to be mended.
        const std::optional<int32_t> address = AddressFromText(Controls.Edit->text(), *editing.Symbols);
        if (!address)
            return;
        // The whole page must lie in RAM; otherwise the view stays.
        const uint16_t v = uint16_t(*address) & 0xFFF0;
        if (IsRamAddress(v) && IsRamAddress(uint16_t(v + BytesPerLine * rows)))
            BinStart = v;
        editing.EndEdit();
    } else if (IsEnterKey(key) && editing.EditMode == EditBinValue) {
        const uint16_t v = uint16_t(TextToNumber(text, Radix));
        Memory[editing.EditTarget] = uint8_t(v);
        if (BinUnit == 2)
            Memory[editing.EditTarget + 1] = uint8_t(v >> 8);
        editing.EndEdit();
    } else if (IsEnterKey(key) && editing.EditMode == EditBinChar) {
        // An empty field has no character to store: the edit closes and the byte stays.
        const QString typed = Controls.Edit->text();
        if (!typed.isEmpty()) {
            const int code = UnicodeToCp1251(typed.front().unicode());
            Memory[editing.EditTarget] = uint8_t(code >= 0 ? code : '?');
        }
        editing.EndEdit();
    } else if (key == Qt::Key_Escape) {
        editing.EndEdit();
    }
}

void TBinPane::BinEditChange()
{
    if (editing.EditMode == EditBinAddress)
        FilterAddress(Controls.Edit, *editing.Symbols);
    else if (editing.EditMode == EditBinValue)
        FilterDigits(Controls.Edit, Radix);
}
