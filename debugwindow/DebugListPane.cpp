// The disassembly pane: one instruction a line from ListStart, within the ROM or the RAM region.
#include "DebugEdits.h"
#include "DebugForm.h"
#include "debugger/Numbers.h"
#include "debugger/Pdp11dis.h"
#include "core/Bus.h"

#include <QPainter>

namespace {

// The disassembler's cursor has run out of the listed region: past its end, or round past 0xFFFF.
bool PastRegion(uint16_t cursor, uint16_t listStart, uint16_t listHigh)
{
    return cursor > listHigh || ((listStart & 0x8000) && !(cursor & 0x8000));
}

QString Text(const std::string& text) { return QString::fromLatin1(text.data(), qsizetype(text.size())); }

} // namespace

void TDebugForm::ListGroupBoxClick() { ActivateGroup(ListGroupBox, ListEdit); }

void TDebugForm::ListBoxScroll(int position)
{
    ListStart = uint16_t(2 * position + (IsRamAddress(ListStart) ? RomEnd : 0));
    ActivateGroup(ListGroupBox, ListEdit);
}

void TDebugForm::ListPaintBoxPaint(QPainter& painter)
{
    BeginPanePaint(painter, ListPaintBox);
    const CharGrid grid(ListPaintBox);
    EffectiveAddress = ListStart;
    for (int i = 0; i < grid.Rows; ++i) {
        const uint16_t a = EffectiveAddress;
        if (PastRegion(a, ListStart, ListHigh))
            break;
        DrawCellText(painter, grid, 0, i, Text(WordToText(a, '0') + ":"));
        const DisassembledInstruction instruction = DisassembleInstruction(a);
        DrawCellText(painter, grid, WordDigits + 2, i, Text(instruction.Mnemonic));
        DrawCellText(painter, grid, WordDigits + 8, i, Text(instruction.Operands));
    }
    SetScrollParams(ListScrollBar, (ListStart - ListLow) / 2, 0, (ListHigh - ListLow) / 2);
    // A page down continues with the instruction after the last one shown.
    if (EffectiveAddress < ListHigh)
        ListScrollBar->setPageStep(std::max(1, (uint16_t(EffectiveAddress - ListStart)) / 2));
}

void TDebugForm::ListPaintBoxMouseDown(int x, int y)
{
    ActivateGroup(ListGroupBox, ListEdit);
    const CharGrid grid(ListPaintBox);
    const int c = grid.Column(x), l = grid.Line(y);
    if (l >= grid.Rows)
        return;
    if (l == 0 && c < WordDigits) {
        EditMode = EditListAddress;
        EditTarget = ListStart;
        ListEdit->UpperCase = true;
        PlaceEdit(ListPaintBox, ListEdit, 0, WordDigits, 0);
        return;
    }
    if (c < WordDigits + 2 || c >= grid.Cols)
        return;
    EffectiveAddress = ListStart;
    for (int i = 0; i < l; ++i) {
        DisassembleInstruction(EffectiveAddress);
        if (PastRegion(EffectiveAddress, ListStart, ListHigh))
            return; // below the last line
    }
    EditTarget = EffectiveAddress;
    EditMode = EditListInstruction;
    ListEdit->UpperCase = false;
    PlaceEdit(ListPaintBox, ListEdit, WordDigits + 2, grid.Cols - WordDigits - 2, l);
}

void TDebugForm::ListEditKeyDown(int key)
{
    const int p = ScrollKeyPosition(key, ListScrollBar);
    if (p >= 0 && EditMode == EditNone) {
        // The listing stays in its region.
        ListStart = uint16_t(2 * p + (IsRamAddress(ListStart) ? RomEnd : 0));
        ListPaintBox->update();
    } else if (IsEnterKey(key) && EditMode == EditListAddress) {
        SetListOrigin(uint16_t(TextToNumber(ListEdit->text().toLatin1().toStdString(), Radix)));
        EndEdit();
    } else if (IsEnterKey(key) && EditMode == EditListInstruction) {
        EffectiveAddress = EditTarget;
        AsmLine = ListEdit->text().left(AsmLineMax).toLatin1().toStdString();
        AssembleLine();
        if (AsmPos == 0) {
            EffectiveAddress = EditTarget;
            for (int i = 0; i < AsmWordCount; ++i)
                StoreWord(AsmWords[i]);
            EndEdit();
        } else {
            ListEdit->setCursorPosition(AsmPos - 1);
        }
    } else if (key == Qt::Key_Escape) {
        EndEdit();
    }
}

void TDebugForm::ListEditChange()
{
    if (EditMode == EditListAddress)
        FilterDigits(ListEdit, Radix);
}
