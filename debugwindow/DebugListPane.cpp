/*
 * Lists one page of disassembled memory and turns clicks and keys in it into a new list origin or
 * newly assembled words. PageLines walks the instructions from ListStart, and painting, the
 * margin, hit testing and the scroll bar take their rows from it, so they agree on which address a
 * row shows. A click opens the shared edit with a mode and a target address, and Enter applies it
 * according to that mode. EffectiveAddress is a cursor shared by disassembling and assembling, so
 * code here sets it before relying on it.
 */
#include "DebugListPane.h"
#include "LatinText.h"

#include "DebugAddresses.h"
#include "DebugEdits.h"
#include "debugger/DebugSession.h"
#include "debugger/Numbers.h"
#include "debugger/Pdp11dis.h"
#include "debugger/Symbols.h"
#include "core/Bus.h"
#include "core/Def.h"

#include <QPainter>

namespace {

// The disassembler's cursor has run out of the listed region: past its end, or round past 0xFFFF.
bool PastRegion(uint16_t cursor, uint16_t listStart, uint16_t listHigh)
{
    // The second test catches the wrap: a list from 0xFFF0 whose cursor has come round to 0x0002
    // is not above listHigh, yet it has left the region.
    return cursor > listHigh || ((listStart & 0x8000) && !(cursor & 0x8000));
}

// Bands behind the line at PC and the breakpoint's line, light enough for the black text.
const QColor PcBandColor(196, 236, 196);
const QColor BreakpointBandColor(250, 196, 196);
// Also draws the margin's dots.
const QColor BreakpointFrameColor(200, 0, 0);
// Label lines in a dark blue, apart from the black instructions.
const QColor LabelColor(0, 0, 150);

// Marks a line by its band; the text is drawn over it with the band as its background.
void MarkLine(QPainter& painter, const CharGrid& grid, int line, int width, bool atPc, bool atBreakpoint)
{
    if (!atPc && !atBreakpoint)
        return;
    // PC's colour wins when both apply; FrameLine then shows the breakpoint. The background stays
    // changed afterwards, so the caller resets it for each line.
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
    // A one-pixel pen draws the right and bottom edges one pixel beyond the rectangle's size; the
    // adjustment keeps the frame inside its row.
    painter.drawRect(QRect(0, line * grid.Ch, width, grid.Ch).adjusted(0, 0, -1, -1));
    painter.restore();
}

// The engine's breakpoints at address: 0 none, 1 one of them enabled, 2 all of them disabled.
int EngineBreakpoint(DebugSession* engine, uint16_t address)
{
    // An enabled breakpoint wins in whatever order the two kinds come: 2 may turn into 1, but 1
    // never turns back into 2.
    int found = 0;
    if (engine)
        for (const Breakpoint& b : engine->Breakpoints().All())
            if (b.Address == address)
                found = b.Enabled ? 1 : (found == 1 ? 1 : 2);
    return found;
}

} // namespace

// Rounds down to an even address and picks the region around it: 0x1235 lists from 0x1234 within 0
// to 0x1FFF. An address in neither region lists from 0. Nothing is repainted here; the next paint
// sets the scroll bar.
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
    // The position counts words from the region's start, so 0x10 in the low region means address
    // 0x20. The region is taken from the old ListStart, which keeps scrolling inside it.
    ListStart = uint16_t(2 * position + (IsRamAddress(ListStart) ? RomEnd : 0));
    editing.ActivateGroup(Controls.GroupBox, Controls.Edit);
}

// Gives the rows of the page and, in after, the address following the last instruction listed. A
// named address takes two rows: with three rows, a one-word instruction at 0x100 and a name at
// 0x102, the rows are 0x100, the label and 0x102. Moves EffectiveAddress although it is const.
std::vector<TListPane::ListLine> TListPane::PageLines(uint16_t& after) const
{
    const int rows = CharGrid(Controls.PaintBox).Rows;
    std::vector<ListLine> lines;
    EffectiveAddress = ListStart;
    while (int(lines.size()) < rows && !PastRegion(EffectiveAddress, ListStart, ListHigh)) {
        const uint16_t a = EffectiveAddress;
        if (editing.Symbols && editing.Symbols->NamesAt(a)) {
            lines.push_back({a, true});
            if (int(lines.size()) == rows)
                break; // the instruction begins the next page
        }
        lines.push_back({a, false});
        // Called for its advance of EffectiveAddress; the text is not needed here.
        DisassembleInstruction(a);
    }
    after = EffectiveAddress;
    return lines;
}

void TListPane::ListPaintBoxPaint(QPainter& painter)
{
    BeginPanePaint(painter, Controls.PaintBox);
    const CharGrid grid(Controls.PaintBox);
    const QBrush paneBackground = painter.background();
    const QPen textPen = painter.pen();
    // -1 matches no line, since addresses compare as 0 to 65535.
    const int32_t breakpoint = Breakpoint ? Breakpoint() : -1;
    const uint16_t pc = PC.Word();
    const int width = Controls.PaintBox->width();
    uint16_t after = 0;
    // The page is fixed before drawing because disassembling again below moves the cursor; after
    // already holds the page's end.
    const std::vector<ListLine> lines = PageLines(after);
    for (int i = 0; i < int(lines.size()); ++i) {
        const uint16_t a = lines[i].Address;
        painter.setBackground(paneBackground);
        if (lines[i].Label) {
            painter.setPen(LabelColor);
            // PageLines makes a label row only where there is a symbol table with names at the
            // address, so neither pointer is null here.
            DrawCellText(painter, grid, 0, i, LatinText(LabelLineText(*editing.Symbols->NamesAt(a))));
            painter.setPen(textPen);
            continue;
        }
        // A disabled breakpoint of the engine gets no band, just its hollow dot in the margin.
        const bool marked = breakpoint == a || EngineBreakpoint(Engine, a) == 1;
        MarkLine(painter, grid, i, width, a == pc, marked);
        DrawCellText(painter, grid, 0, i, LatinText(WordToText(a, '0') + ":"));
        const DisassembledInstruction instruction = DisassembleInstruction(a, editing.Symbols);
        // With six-digit addresses the colon is in column 6, the mnemonic starts at 8 and the
        // operands at 14.
        DrawCellText(painter, grid, WordDigits + 2, i, LatinText(instruction.Mnemonic));
        DrawCellText(painter, grid, WordDigits + 8, i, LatinText(instruction.Operands));
        if (a == pc && marked)
            FrameLine(painter, grid, i, width);
    }
    SetScrollBar(after);
}

void TListPane::MarginPaint(QPainter& painter, const TPaintBox* margin)
{
    // The grid is the listing's, not the margin's, so that the dots line up with its rows.
    const CharGrid grid(Controls.PaintBox);
    uint16_t after = 0;
    const std::vector<ListLine> lines = PageLines(after);
    painter.setRenderHint(QPainter::Antialiasing);
    // A margin 7 wide beside rows 16 high gives a dot of 6, centred 5 pixels below the row's top.
    const int size = std::min(margin->width() - 1, grid.Ch - 4);
    for (int i = 0; i < int(lines.size()); ++i) {
        if (lines[size_t(i)].Label)
            continue;
        const int state = EngineBreakpoint(Engine, lines[size_t(i)].Address);
        if (state == 0)
            continue;
        const QRectF dot((margin->width() - size) / 2.0, i * grid.Ch + (grid.Ch - size) / 2.0, size, size);
        painter.setPen(BreakpointFrameColor);
        painter.setBrush(state == 1 ? QBrush(BreakpointFrameColor) : QBrush(Qt::NoBrush));
        painter.drawEllipse(dot);
    }
}

bool TListPane::Shows(uint16_t address) const
{
    // Just the first word of an instruction counts: an address inside a longer one is reported as
    // not shown.
    uint16_t after = 0;
    for (const ListLine& line : PageLines(after))
        if (!line.Label && line.Address == address)
            return true;
    return false;
}

int32_t TListPane::AddressOfLine(int line) const
{
    uint16_t after = 0;
    const std::vector<ListLine> lines = PageLines(after);
    return line >= 0 && line < int(lines.size()) ? lines[size_t(line)].Address : -1;
}

void TListPane::FollowPc()
{
    // The listing stays still while PC moves within the page and starts at PC once it has left.
    if (!Shows(PC.Word()))
        SetListOrigin(PC.Word());
}

void TListPane::UpdateScrollBar()
{
    uint16_t after = 0;
    PageLines(after);
    SetScrollBar(after);
}

void TListPane::SetScrollBar(uint16_t cursorAfterPage)
{
    QScrollBar* bar = Controls.ScrollBar;
    // The page step is the distance walked, in words: from 0x100 to 0x120 is 16. The 16-bit
    // subtraction also holds across the wrap, from 0xFFF0 to 0x0002 being 9 words. It is at least
    // 1, even for a page without rows.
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
    // The top row's address is the one that can be edited, and it sets where the list starts. From
    // here on editing.Symbols must be set, though painting does without it.
    if (l == 0 && c < WordDigits) {
        editing.EditMode = EditListAddress;
        editing.EditTarget = ListStart;
        Controls.Edit->UpperCase = AddressFieldUpperCase(*editing.Symbols);
        const int length = AddressFieldLength(*editing.Symbols);
        editing.PlaceEdit(Controls.PaintBox, Controls.Edit, 0, std::min(length, grid.Cols), 0);
        Controls.Edit->setMaxLength(length);
        return;
    }
    if (c < WordDigits + 2 || c >= grid.Cols)
        return;
    uint16_t after = 0;
    const std::vector<ListLine> lines = PageLines(after);
    if (l >= int(lines.size()) || lines[size_t(l)].Label)
        return; // below the last line, or a label's
    // Instructions differ in length and labels take rows, so the address comes from the page's
    // rows and cannot be computed from the line number.
    editing.EditTarget = lines[size_t(l)].Address;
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
    // Negative when the key doesn't scroll. Scrolling also waits until no edit is open, so that
    // those keys stay with the text.
    const int p = ScrollKeyPosition(key, Controls.ScrollBar);
    if (p >= 0 && editing.EditMode == EditNone) {
        // The listing stays in its region.
        ListStart = uint16_t(2 * p + (IsRamAddress(ListStart) ? RomEnd : 0));
        // Done at once because update() paints later, and another key before that would start from
        // the old position.
        UpdateScrollBar();
        Controls.PaintBox->update();
    } else if (IsEnterKey(key) && editing.EditMode == EditListAddress) {
        // A name no label has leaves the edit open to be mended.
        const std::optional<int32_t> address = AddressFromText(edit->text(), *editing.Symbols);
        if (!address)
            return;
        SetListOrigin(uint16_t(*address));
        editing.EndEdit();
    } else if (IsEnterKey(key) && editing.EditMode == EditListInstruction) {
        // The cursor is set for assembling and again before storing, as StoreWord is given no
        // address. Nothing is stored unless the whole line assembles. A two-word instruction typed
        // over a one-word one also overwrites the word after it.
        EffectiveAddress = editing.EditTarget;
        AsmLine = edit->text().left(AsmLineMax).toLatin1().toStdString();
        AssembleLine();
        if (AsmPos == 0) {
            EffectiveAddress = editing.EditTarget;
            for (int i = 0; i < AsmWordCount; ++i)
                StoreWord(AsmWords[i]);
            editing.EndEdit();
        } else {
            // A nonzero AsmPos counts characters from 1: for 5 the text cursor goes before the
            // fifth, and the edit stays open.
            edit->setCursorPosition(AsmPos - 1);
        }
    } else if (key == Qt::Key_Escape) {
        editing.EndEdit();
    }
}

void TListPane::ListEditChange()
{
    // Instruction text is not filtered while typed; the assembler judges it on Enter.
    if (editing.EditMode == EditListAddress)
        FilterAddress(Controls.Edit, *editing.Symbols);
}
