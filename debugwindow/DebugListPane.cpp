#include "DebugListPane.h"

#include "DebugEdits.h"
#include "debugger/Numbers.h"
#include "debugger/Pdp11dis.h"
#include "core/Bus.h"
#include "core/Def.h"

#include <QPainter>

namespace {

// The disassembler's cursor has run out of the listed region: past its end, or round past 0xFFFF.
bool PastRegion(uint16_t cursor, uint16_t listStart, uint16_t listHigh)
{
    return cursor > listHigh || ((listStart & 0x8000) && !(cursor & 0x8000));
}

QString Text(const std::string& text) { return QString::fromLatin1(text.data(), qsizetype(text.size())); }

// Bands behind the line at PC and the breakpoint's line, light enough for the black text.
const QColor PcBandColor(196, 236, 196);
const QColor BreakpointBandColor(250, 196, 196);
const QColor BreakpointFrameColor(200, 0, 0);

// Marks a line by its band; the text is drawn over it with the band as its background.
void MarkLine(QPainter& painter, const CharGrid& grid, int line, int width, bool atPc, bool atBreakpoint)
{
    if (!atPc && !atBreakpoint)
        return;
    const QRect band(0, line * grid.Ch, width, grid.Ch);
    painter.fillRect(band, atPc ? PcBandColor : BreakpointBandColor);
    painter.setBackground(atPc ? PcBandColor : BreakpointBandColor);
}

// The breakpoint on the PC line: a frame round the PC's band, drawn over the line's text cells.
void FrameLine(QPainter& painter, const CharGrid& grid, int line, int width)
{
    painter.save();
    painter.setPen(BreakpointFrameColor);
    painter.setBrush(Qt::NoBrush);
    painter.setBackgroundMode(Qt::TransparentMode);
    painter.drawRect(QRect(0, line * grid.Ch, width, grid.Ch).adjusted(0, 0, -1, -1));
    painter.restore();
}

} // namespace

void TListPane::SetListOrigin(uint16_t address)
{
    ListStart = address & 0xFFFE;
    if (ListStart <= 0x1FFF) {
        ListLow = 0;
        ListHigh = 0x1FFF;
    } else if (IsRamAddress(ListStart)) {
        ListLow = RomEnd;
        ListHigh = RamTop;
    } else {
        ListStart = 0;
        ListLow = 0;
        ListHigh = 0x1FFF;
    }
}

void TListPane::ListGroupBoxClick() { editing.ActivateGroup(Controls.GroupBox, Controls.Edit); }

void TListPane::ListBoxScroll(int position)
{
    ListStart = uint16_t(2 * position + (IsRamAddress(ListStart) ? RomEnd : 0));
    editing.ActivateGroup(Controls.GroupBox, Controls.Edit);
}

void TListPane::ListPaintBoxPaint(QPainter& painter)
{
    BeginPanePaint(painter, Controls.PaintBox);
    const CharGrid grid(Controls.PaintBox);
    const QBrush paneBackground = painter.background();
    const int32_t breakpoint = Breakpoint ? Breakpoint() : -1;
    const uint16_t pc = PC.Word();
    EffectiveAddress = ListStart;
    for (int i = 0; i < grid.Rows; ++i) {
        const uint16_t a = EffectiveAddress;
        if (PastRegion(a, ListStart, ListHigh))
            break;
        painter.setBackground(paneBackground);
        MarkLine(painter, grid, i, Controls.PaintBox->width(), a == pc, breakpoint == a);
        DrawCellText(painter, grid, 0, i, Text(WordToText(a, '0') + ":"));
        const DisassembledInstruction instruction = DisassembleInstruction(a);
        DrawCellText(painter, grid, WordDigits + 2, i, Text(instruction.Mnemonic));
        DrawCellText(painter, grid, WordDigits + 8, i, Text(instruction.Operands));
        if (a == pc && breakpoint == a)
            FrameLine(painter, grid, i, Controls.PaintBox->width());
    }
    SetScrollBar(EffectiveAddress);
}

bool TListPane::Shows(uint16_t address) const
{
    const CharGrid grid(Controls.PaintBox);
    EffectiveAddress = ListStart;
    for (int i = 0; i < grid.Rows && !PastRegion(EffectiveAddress, ListStart, ListHigh); ++i) {
        if (EffectiveAddress == address)
            return true;
        DisassembleInstruction(EffectiveAddress);
    }
    return false;
}

void TListPane::FollowPc()
{
    if (!Shows(PC.Word()))
        SetListOrigin(PC.Word());
}

void TListPane::UpdateScrollBar()
{
    const CharGrid grid(Controls.PaintBox);
    EffectiveAddress = ListStart;
    for (int i = 0; i < grid.Rows && !PastRegion(EffectiveAddress, ListStart, ListHigh); ++i)
        DisassembleInstruction(EffectiveAddress);
    SetScrollBar(EffectiveAddress);
}

void TListPane::SetScrollBar(uint16_t cursorAfterPage)
{
    QScrollBar* bar = Controls.ScrollBar;
    SetScrollParams(bar, (ListStart - ListLow) / 2, 0, (ListHigh - ListLow) / 2);
    // A page down continues with the instruction after the last one shown.
    if (cursorAfterPage < ListHigh)
        bar->setPageStep(std::max(1, (uint16_t(cursorAfterPage - ListStart)) / 2));
}

void TListPane::ListPaintBoxMouseDown(int x, int y)
{
    editing.ActivateGroup(Controls.GroupBox, Controls.Edit);
    const CharGrid grid(Controls.PaintBox);
    const int c = grid.Column(x), l = grid.Line(y);
    if (l >= grid.Rows)
        return;
    if (l == 0 && c < WordDigits) {
        editing.EditMode = EditListAddress;
        editing.EditTarget = ListStart;
        Controls.Edit->UpperCase = true;
        editing.PlaceEdit(Controls.PaintBox, Controls.Edit, 0, WordDigits, 0);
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
    editing.EditTarget = EffectiveAddress;
    editing.EditMode = EditListInstruction;
    Controls.Edit->UpperCase = false;
    editing.PlaceEdit(Controls.PaintBox, Controls.Edit, WordDigits + 2, grid.Cols - WordDigits - 2, l);
    // An instruction may be longer than the pane is wide (six-digit octal operands): the edit
    // scrolls and takes as much as the assembler reads.
    Controls.Edit->setMaxLength(AsmLineMax);
}

void TListPane::ListEditKeyDown(int key)
{
    TDebugEdit* edit = Controls.Edit;
    const int p = ScrollKeyPosition(key, Controls.ScrollBar);
    if (p >= 0 && editing.EditMode == EditNone) {
        // The listing stays in its region.
        ListStart = uint16_t(2 * p + (IsRamAddress(ListStart) ? RomEnd : 0));
        UpdateScrollBar();
        Controls.PaintBox->update();
    } else if (IsEnterKey(key) && editing.EditMode == EditListAddress) {
        SetListOrigin(uint16_t(TextToNumber(edit->text().toLatin1().toStdString(), Radix)));
        editing.EndEdit();
    } else if (IsEnterKey(key) && editing.EditMode == EditListInstruction) {
        EffectiveAddress = editing.EditTarget;
        AsmLine = edit->text().left(AsmLineMax).toLatin1().toStdString();
        AssembleLine();
        if (AsmPos == 0) {
            EffectiveAddress = editing.EditTarget;
            for (int i = 0; i < AsmWordCount; ++i)
                StoreWord(AsmWords[i]);
            editing.EndEdit();
        } else {
            edit->setCursorPosition(AsmPos - 1);
        }
    } else if (key == Qt::Key_Escape) {
        editing.EndEdit();
    }
}

void TListPane::ListEditChange()
{
    if (editing.EditMode == EditListAddress)
        FilterDigits(Controls.Edit, Radix);
}
