#include "DebugEdits.h"

#include "debugger/Numbers.h"

#include <QFontMetrics>
#include <QLineEdit>
#include <QPainter>
#include <QScrollBar>
#include <QSignalBlocker>
#include <algorithm>

QFont PaneFont()
{
    // FreeMono (fonts-freefont-ttf, which make installs) at 13 pixels has the 8 x 13 cell the
    // layout was drawn for: ten lines in a 137-pixel pane, 8 pixels a character in the binary
    // editor. The hints find another fixed-pitch font where it is missing.
    QFont font(QStringLiteral("FreeMono"));
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    font.setPixelSize(13);
    // Set, so that nothing of the window's own font is inherited.
    font.setStretch(QFont::Unstretched);
    font.setWeight(QFont::Normal);
    font.setItalic(false);
    return font;
}

CharGrid::CharGrid(const QWidget* pane)
{
    const QFontMetrics metrics(pane->font());
    Cw = std::max(1, metrics.horizontalAdvance(QLatin1Char('0')));
    Ch = std::max(1, metrics.height());
    Rows = pane->height() / Ch;
    Cols = pane->width() / Cw;
}

void BeginPanePaint(QPainter& painter, const QWidget* pane)
{
    painter.setFont(pane->font());
    painter.setPen(pane->palette().color(QPalette::WindowText));
    painter.setBackground(pane->palette().brush(QPalette::Window));
    painter.setBackgroundMode(Qt::OpaqueMode);
}

void DrawCellText(QPainter& painter, const CharGrid& grid, int column, int line, const QString& text)
{
    const int x = column * grid.Cw, y = line * grid.Ch;
    painter.fillRect(x, y, int(text.size()) * grid.Cw, grid.Ch, painter.background());
    painter.drawText(x, y + painter.fontMetrics().ascent(), text);
}

void FilterDigits(QLineEdit* edit, int radix)
{
    // clang-format off
    FilterChars(edit, [](char c, int r) { return DigitValue(c) < r; }, radix);
    // clang-format on
}

void FilterChars(QLineEdit* edit, bool (*keep)(char c, int radix), int radix)
{
    const QString text = edit->text();
    int start = edit->hasSelectedText() ? int(edit->selectionStart()) : edit->cursorPosition();
    int length = edit->hasSelectedText() ? int(edit->selectedText().size()) : 0;
    QString kept;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.unicode() < 0x80 && keep(char(c.unicode()), radix)) {
            kept += c;
            continue;
        }
        // 1-based in the text as far as it is filtered, where the caret and selection now are.
        const int j = int(kept.size()) + 1;
        if (j <= start)
            --start;
        else if (j <= start + length)
            --length;
    }
    if (kept == text)
        return;
    edit->setText(kept);
    if (length > 0)
        edit->setSelection(start, length);
    else
        edit->setCursorPosition(start);
}

int ScrollKeyPosition(int qtKey, const QScrollBar* scrollBar)
{
    const int position = scrollBar->value();
    int wanted = position;
    switch (qtKey) {
    case Qt::Key_PageUp: wanted = position - scrollBar->pageStep(); break;
    case Qt::Key_PageDown: wanted = position + scrollBar->pageStep(); break;
    case Qt::Key_End: wanted = scrollBar->maximum(); break;
    case Qt::Key_Home: wanted = scrollBar->minimum(); break;
    case Qt::Key_Up: wanted = position - scrollBar->singleStep(); break;
    case Qt::Key_Down: wanted = position + scrollBar->singleStep(); break;
    default: break;
    }
    wanted = std::clamp(wanted, scrollBar->minimum(), std::max(scrollBar->minimum(), scrollBar->maximum()));
    return wanted == position ? -1 : wanted;
}

void SetScrollParams(QScrollBar* scrollBar, int position, int minimum, int maximum)
{
    // The program's settings are no scroll: only the user's changes reach the pane.
    const QSignalBlocker quiet(scrollBar);
    scrollBar->setRange(minimum, maximum);
    scrollBar->setValue(position);
}
