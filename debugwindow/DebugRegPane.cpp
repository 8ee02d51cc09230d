/*
 * Paints the registers, processor state and clock as one scrolling column above a fixed flag line,
 * and writes typed values back to the processor. One index runs through it all: RegTop plus the
 * line gives the register, which painting reads through RegisterValue and a mouse press stores in
 * EditTarget for the Enter key. Indices 0 to 7 are register cells; the higher ones are told apart
 * by the constants below.
 */
#include "DebugRegPane.h"

#include "DebugChanges.h"
#include "DebugEdits.h"
#include "debugger/Numbers.h"
#include "debugger/ProcessorState.h"
#include "core/Def.h"

#include <QPainter>
#include <algorithm>

namespace {

// R0..PC and PSW, then the HALT-mode copies, the control register and the processor's state in
// two lines of words, scrolling above the flag line.
constexpr int PswIndex = 8;
constexpr int CpcIndex = 9;
constexpr int CpsIndex = 10;
constexpr int ControlIndex = 11;
constexpr int StateIndex = 12;
constexpr int ClockIndex = 13;
// 13 + 2 = 15 lines: indices 0 to 13 scroll, and the flag line stays at the bottom.
constexpr int RegisterLines = ClockIndex + 2; // and the flag line
constexpr int ValueColumn = 4;

constexpr const char* RegisterLabels[] = {"R0:", "R1:", "R2:", "R3:", "R4:", "R5:", "SP:", "PC:", "PSW:",
                                          "CPC:", "CPS:", "CR:"};

// The state in the pane's ten columns; the window's title says it in full.
const char* PaneStateText(ProcessorState state)
{
    switch (state) {
    case ProcessorState::ClockStopped: return "stopped";
    case ProcessorState::Waiting: return "waiting";
    case ProcessorState::HaltRequest: return "HALT req.";
    case ProcessorState::HaltMode: return "HALT mode";
    case ProcessorState::Running: return "running";
    }
    return "";
}

// Readable on the window's grey: a state in which a step executes nothing stands out in red.
const QColor IdleStateColor(176, 0, 0);

struct FlagLetter {
    char Letter;
    uint16_t Mask;
};
constexpr FlagLetter FlagLetters[] = {{'T', FlagT}, {'N', FlagN}, {'Z', FlagZ}, {'V', FlagV}, {'C', FlagC}};

// Takes indices 0 to ControlIndex only. The state and clock lines hold no register word, and the
// default would pass their index on as a register cell.
uint16_t RegisterValue(int index)
{
    switch (index) {
    case PswIndex: return PSW;
    case CpcIndex: return CPC;
    case CpsIndex: return CPS;
    case ControlIndex: return ControlRegister.Word();
    default: return RegisterCell(unsigned(index)).Word();
    }
}

} // namespace

void TRegPane::RegGroupBoxClick() { editing.ActivateGroup(Controls.GroupBox, Controls.Edit); }

void TRegPane::RegBoxScroll(int position)
{
    RegTop = position;
    editing.ActivateGroup(Controls.GroupBox, Controls.Edit);
}

void TRegPane::RegPaintBoxPaint(QPainter& painter)
{
    BeginPanePaint(painter, Controls.PaintBox);
    const CharGrid grid(Controls.PaintBox);
    const int rows = std::min(grid.Rows, RegisterLines);
    if (rows > 0) {
        QString flags;
        // A clear flag leaves a dash, so each letter keeps its column: with only N and C set the
        // text is "-N--C".
        for (const FlagLetter& flag : FlagLetters)
            flags += QLatin1Char((PSW & flag.Mask) ? flag.Letter : '-');
        DrawCellText(painter, grid, 0, rows - 1, flags);
    }
    // The last row belongs to the flags. With 10 rows and RegTop 5, j runs from 0 to 8 and shows
    // indices 5 to 13, the end of the list.
    for (int j = 0; j <= rows - 2; ++j) {
        const int k = RegTop + j;
        if (k == StateIndex) {
            const ProcessorState state = CurrentProcessorState();
            const QPen pen = painter.pen();
            if (!NextStepExecutes())
                painter.setPen(IdleStateColor);
            DrawCellText(painter, grid, 0, j, QString::fromLatin1(PaneStateText(state)));
            painter.setPen(pen);
        } else if (k == ClockIndex) {
            DrawCellText(painter, grid, 0, j, QString::fromLatin1(ClockText().data(), qsizetype(ClockText().size())));
        } else if (k <= ControlIndex) {
            DrawCellText(painter, grid, 0, j, QString::fromLatin1(RegisterLabels[k]));
            const QPen pen = painter.pen();
            if (Changes && Changes->Register(k))
                painter.setPen(ChangedColor);
            DrawCellText(painter, grid, ValueColumn, j, QString::fromStdString(WordToText(RegisterValue(k), '0')));
            painter.setPen(pen);
        }
    }
    // The scroll range depends on how many rows fit, so each painting sets it again for the pane's
    // present height.
    UpdateScrollBar();
}

void TRegPane::UpdateScrollBar()
{
    const int rows = std::min(CharGrid(Controls.PaintBox).Rows, RegisterLines);
    // The highest RegTop is the one that puts the clock line just above the flags: 15 - 10 = 5 for
    // 10 rows.
    SetScrollParams(Controls.ScrollBar, RegTop, 0, RegisterLines - rows);
    Controls.ScrollBar->setPageStep(std::max(1, rows - 1));
}

void TRegPane::RegPaintBoxMouseDown(int x, int y)
{
    // This has to come before the edit is opened, because it ends by setting EditMode to EditNone
    // and shrinking the edits.
    editing.ActivateGroup(Controls.GroupBox, Controls.Edit);
    const CharGrid grid(Controls.PaintBox);
    const int rows = std::min(grid.Rows, RegisterLines);
    const int c = grid.Column(x), l = grid.Line(y);
    if (c >= ValueColumn && c < WordDigits + ValueColumn && l < rows - 1 && l + RegTop <= ControlIndex) {
        editing.EditMode = EditRegister;
        editing.EditTarget = uint16_t(l + RegTop);
        editing.PlaceEdit(Controls.PaintBox, Controls.Edit, ValueColumn, WordDigits, l);
    }
}

void TRegPane::RegEditKeyDown(int key)
{
    const int p = ScrollKeyPosition(key, Controls.ScrollBar);
    // Scroll keys move the list only while no edit is open, since the edit stays at the line where
    // it was placed.
    if (p >= 0 && editing.EditMode == EditNone) {
        RegTop = p;
        UpdateScrollBar();
        Controls.PaintBox->update();
    } else if (IsEnterKey(key) && editing.EditMode == EditRegister) {
        const uint16_t v = uint16_t(TextToNumber(Controls.Edit->text().toLatin1().toStdString(), Radix));
        // The indices above 7 are handled first, so the test for 6 and up below is left with SP
        // and PC alone. There 0x2001 is stored as 0x2000.
        if (editing.EditTarget == PswIndex)
            PSW = v;
        else if (editing.EditTarget == CpcIndex)
            CPC = v;
        else if (editing.EditTarget == CpsIndex)
            CPS = v;
        else if (editing.EditTarget == ControlIndex)
            ControlRegister.SetWord(v);
        else if (editing.EditTarget >= 6) // SP and PC hold only even addresses
            RegisterCell(editing.EditTarget).SetWord(v & 0xFFFE);
        else
            RegisterCell(editing.EditTarget).SetWord(v);
        editing.EndEdit();
    } else if (key == Qt::Key_Escape) {
        editing.EndEdit();
    }
}

void TRegPane::RegEditChange() { FilterDigits(Controls.Edit, Radix); }
