/*
 * Keeps one timed message and paints it and the badges straight onto the face. Nothing here runs a
 * timer: Show only stores a deadline, and the caller compares it with its own clock and passes the
 * text to PaintMessage. Both painters save and restore the QPainter's state, so the order in which
 * they are called does not affect their settings.
 */
#include "FaceMessages.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

void TFaceMessages::Show(const QString& message, qint64 now)
{
    text = message;
    // A new message replaces the old one and starts the full time again: shown at 5000, it is gone
    // at 7000.
    until = now + MessageMilliseconds;
}

void PaintMessage(QPainter& painter, const QString& message)
{
    if (message.isEmpty())
        return;
    painter.save();
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath box;
    // The half-pixel inset centres the one-pixel border on whole pixels, which keeps it sharp
    // under antialiasing.
    box.addRoundedRect(QRectF(MessageArea).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    painter.fillPath(box, QColor(20, 22, 26, 235));
    painter.setPen(QPen(QColor(250, 160, 60), 1));
    painter.drawPath(box);
    QFont font = painter.font();
    font.setBold(true);
    const QRect inside = MessageArea.adjusted(8, 6, -8, -6);
    // The largest size up to 15 pixels at which the whole text fits.
    for (int size = 15; size >= 8; --size) {
        font.setPixelSize(size);
        const QRect needed = QFontMetrics(font).boundingRect(inside, Qt::AlignCenter | Qt::TextWrapAnywhere, message);
        // If even 8 pixels is too large, the loop ends with that size still set in font.
        if (needed.height() <= inside.height() && needed.width() <= inside.width())
            break;
    }
    painter.setFont(font);
    painter.setPen(QColor(245, 245, 240));
    painter.drawText(inside, Qt::AlignCenter | Qt::TextWordWrap, message);
    painter.restore();
}

void PaintBadges(QPainter& painter, const QStringList& badges)
{
    if (badges.isEmpty())
        return;
    painter.save();
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setRenderHint(QPainter::Antialiasing);
    QFont font = painter.font();
    font.setBold(true);
    font.setPixelSize(11);
    painter.setFont(font);
    const QFontMetrics metrics(font);
    int x = BadgeArea.left();
    for (const QString& badge : badges) {
        // QRect::right() is the last pixel inside, hence the + 1. After a first badge 60 wide, x
        // is 426 and the next may take at most 32 of the 96 pixels.
        const int width = std::min(metrics.horizontalAdvance(badge) + 10, BadgeArea.right() + 1 - x);
        // Ten pixels are padding alone, so the row ends here and later badges are dropped.
        if (width <= 10)
            break;
        const QRectF pill(x + 0.5, BadgeArea.top() + 4.5, width - 1, BadgeArea.height() - 9);
        QPainterPath path;
        path.addRoundedRect(pill, 6, 6);
        const bool recording = badge.startsWith(QStringLiteral("REC"));
        painter.fillPath(path, recording ? QColor(200, 40, 40) : QColor(250, 160, 60));
        painter.setPen(recording ? QColor(255, 255, 255) : QColor(20, 20, 20));
        painter.drawText(pill, Qt::AlignCenter, badge);
        x += width + 4;
    }
    painter.restore();
}
