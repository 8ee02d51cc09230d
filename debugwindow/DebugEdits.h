// What the three panes share: the character-cell grid they draw and hit-test in, the digit filter
// of their number fields and the keys that scroll them.
#pragma once

#include <QFont>
#include <QString>

class QLineEdit;
class QPainter;
class QScrollBar;
class QWidget;

// The fixed-pitch font of the panes and edits, 13 pixels high, a cell of 8 x 13 pixels.
QFont PaneFont();

// A pane's grid, measured from its own font: a cell is the size of the text "0".
struct CharGrid {
    int Cw = 8;
    int Ch = 13;
    int Rows = 0;
    int Cols = 0;

    explicit CharGrid(const QWidget* pane);
    int Column(int x) const { return x / Cw; }
    int Line(int y) const { return y / Ch; }
};

// Makes painter draw opaque text in the pane's window-text colour on its own background.
void BeginPanePaint(QPainter& painter, const QWidget* pane);
void DrawCellText(QPainter& painter, const CharGrid& grid, int column, int line, const QString& text);

// Removes from a field the user just changed every character that is no digit of radix, keeping
// the caret and the selection on the characters they were on.
void FilterDigits(QLineEdit* edit, int radix);
// The same for any rule: keep(c) tells which characters stay.
void FilterChars(QLineEdit* edit, bool (*keep)(char c, int radix), int radix);

// The position the key asks the scroll bar for (Page Up/Down by its page step, Up/Down by its
// single step, Home/End to its ends), clamped to its range; -1 when that is no change.
int ScrollKeyPosition(int qtKey, const QScrollBar* scrollBar);

// Sets the range and the position together, without reporting a change of value.
void SetScrollParams(QScrollBar* scrollBar, int position, int minimum, int maximum);
