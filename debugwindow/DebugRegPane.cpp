// The register pane: R0..PC and PSW, one a line, with the flag letters on the last line.
#include "DebugEdits.h"
#include "DebugForm.h"
#include "debugger/Numbers.h"
#include "core/Def.h"

#include <QPainter>
#include <algorithm>

namespace {

constexpr int RegisterLines = 10; // nine registers and the flag line
constexpr int PswIndex = 8;
constexpr int ValueColumn = 4;

constexpr const char* RegisterLabels[] = {"R0:", "R1:", "R2:", "R3:", "R4:", "R5:", "SP:", "PC:", "PSW:"};

struct FlagLetter {
    char Letter;
    uint16_t Mask;
};
constexpr FlagLetter FlagLetters[] = {{'T', FlagT}, {'N', FlagN}, {'Z', FlagZ}, {'V', FlagV}, {'C', FlagC}};

uint16_t RegisterValue(int index) { return index == PswIndex ? PSW : RegisterCell(unsigned(index)).Word(); }

} // namespace

void TDebugForm::RegGroupBoxClick() { ActivateGroup(RegGroupBox, RegEdit); }

void TDebugForm::RegBoxScroll(int position)
{
    RegTop = position;
    ActivateGroup(RegGroupBox, RegEdit);
}

void TDebugForm::RegPaintBoxPaint(QPainter& painter)
{
    BeginPanePaint(painter, RegPaintBox);
    const CharGrid grid(RegPaintBox);
    const int rows = std::min(grid.Rows, RegisterLines);
    if (rows > 0) {
        QString flags;
        for (const FlagLetter& flag : FlagLetters)
            flags += QLatin1Char((PSW & flag.Mask) ? flag.Letter : '-');
        DrawCellText(painter, grid, 0, rows - 1, flags);
    }
    for (int j = 0; j <= rows - 2; ++j) {
        const int k = RegTop + j;
        if (k > PswIndex)
            break;
        DrawCellText(painter, grid, 0, j, QString::fromLatin1(RegisterLabels[k]));
        DrawCellText(painter, grid, ValueColumn, j, QString::fromStdString(WordToText(RegisterValue(k), '0')));
    }
    SetScrollParams(RegScrollBar, RegTop, 0, RegisterLines - rows);
    RegScrollBar->setPageStep(std::max(1, rows - 1));
}

void TDebugForm::RegPaintBoxMouseDown(int x, int y)
{
    ActivateGroup(RegGroupBox, RegEdit);
    const CharGrid grid(RegPaintBox);
    const int rows = std::min(grid.Rows, RegisterLines);
    const int c = grid.Column(x), l = grid.Line(y);
    if (c >= ValueColumn && c < WordDigits + ValueColumn && l < rows - 1) {
        EditMode = EditRegister;
        EditTarget = uint16_t(l + RegTop);
        PlaceEdit(RegPaintBox, RegEdit, ValueColumn, WordDigits, l);
    }
}

void TDebugForm::RegEditKeyDown(int key)
{
    const int p = ScrollKeyPosition(key, RegScrollBar);
    if (p >= 0 && EditMode == EditNone) {
        RegTop = p;
        RegPaintBox->update();
    } else if (IsEnterKey(key) && EditMode == EditRegister) {
        const uint16_t v = uint16_t(TextToNumber(RegEdit->text().toLatin1().toStdString(), Radix));
        if (EditTarget == PswIndex)
            PSW = v;
        else if (EditTarget >= 6) // SP and PC hold only even addresses
            RegisterCell(EditTarget).SetWord(v & 0xFFFE);
        else
            RegisterCell(EditTarget).SetWord(v);
        EndEdit();
    } else if (key == Qt::Key_Escape) {
        EndEdit();
    }
}

void TDebugForm::RegEditChange() { FilterDigits(RegEdit, Radix); }
