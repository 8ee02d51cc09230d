/*
 * Hands the mouse, key and paint events of a few Qt widgets to callbacks their owner sets; a
 * callback left empty is skipped. In the edit a key goes to OnKeyDown first, then Enter and Escape
 * stop, and what remains is typed, in capitals if asked. OnChange follows once the text has its
 * final form.
 */
#include "DebugControls.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <qdrawutil.h>

namespace {

constexpr int CaptionLeft = 6;

} // namespace

bool IsEnterKey(int qtKey) { return qtKey == Qt::Key_Return || qtKey == Qt::Key_Enter; }

TGroupBox::TGroupBox(QWidget* parent) : QGroupBox(parent), captionColor(palette().color(QPalette::WindowText)) {}

void TGroupBox::SetCaptionColor(const QColor& color)
{
    if (color == captionColor)
        return;
    captionColor = color;
    update();
}

void TGroupBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QFontMetrics metrics(font());
    const int lineY = metrics.height() / 2;
    // The frame starts half a caption height down, so its top line runs behind the middle of the
    // caption, where the fill below interrupts it.
    qDrawShadeRect(&painter, 0, lineY, width(), height() - lineY, palette(), true, 1, 0);
    const QString caption = title();
    if (caption.isEmpty())
        return;
    const QRect captionRect(CaptionLeft, 0, metrics.horizontalAdvance(caption), metrics.height());
    painter.fillRect(captionRect, palette().window());
    painter.setPen(captionColor);
    painter.drawText(captionRect, Qt::AlignLeft | Qt::AlignVCenter, caption);
}

// A click is a press and a release of the button over the box.
void TGroupBox::mousePressEvent(QMouseEvent* event)
{
    pressed = true;
    event->accept();
}

void TGroupBox::mouseReleaseEvent(QMouseEvent* event)
{
    // Releasing the button outside the box cancels the click.
    const bool click = pressed && rect().contains(event->position().toPoint());
    pressed = false;
    event->accept();
    if (click && OnClick)
        OnClick();
}

TPaintBox::TPaintBox(QWidget* parent) : QWidget(parent) {}

void TPaintBox::paintEvent(QPaintEvent*)
{
    if (!OnPaint)
        return;
    QPainter painter(this);
    OnPaint(painter);
}

void TPaintBox::mousePressEvent(QMouseEvent* event)
{
    // Accepting keeps the press from passing on to the group box underneath, which would count it
    // as its own click.
    event->accept();
    if (OnMouseDown)
        OnMouseDown(int(event->position().x()), int(event->position().y()));
}

TDebugEdit::TDebugEdit(QWidget* parent) : QLineEdit(parent)
{
    connect(this, &QLineEdit::textEdited, this, [this] {
        if (UpperCase) {
            // Pasted text becomes capitals too, with the caret where it was.
            const QString upper = text().toUpper();
            if (upper != text()) {
                const int caret = cursorPosition();
                // setText moves the caret to the end but does not emit textEdited, so this handler
                // is not entered again.
                setText(upper);
                setCursorPosition(caret);
            }
        }
        if (OnChange)
            OnChange();
    });
}

void TDebugEdit::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    if (OnKeyDown)
        OnKeyDown(key);
    if (IsEnterKey(key) || key == Qt::Key_Escape) {
        // Accepted, so that an Escape that has just ended an edit does not travel on to the window
        // and close it as well.
        event->accept();
        return;
    }
    if (UpperCase && event->text() != event->text().toUpper()) {
        QKeyEvent upper(event->type(), key, event->modifiers(), event->text().toUpper(), event->isAutoRepeat(),
                        ushort(event->count()));
        QLineEdit::keyPressEvent(&upper);
        // The edit judged the copy, so its verdict is carried back to the event Qt is delivering.
        event->setAccepted(upper.isAccepted());
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void TDebugEdit::mousePressEvent(QMouseEvent* event)
{
    QLineEdit::mousePressEvent(event);
    if (OnClick)
        OnClick();
}
