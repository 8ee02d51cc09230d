// What the window says about itself on its face, since it has no title bar to say it in: a message
// for a short while (paused, speed, a state saved, a screenshot, a recording, or what failed), and
// small badges that last while the window is paused, not at 1x, or recording. Both stand on the
// face's plain areas, never over the LCD or the watch. Face coordinates.
#pragma once

#include <QRect>
#include <QString>
#include <QStringList>

class QPainter;

// Left of the watch, below the LCD's frame, over the "POCKET COMPUTER" legend.
constexpr QRect MessageArea{48, 198, 190, 118};
// Right of the maker's name, left of the HALT and OFF keys.
constexpr QRect BadgeArea{362, 40, 96, 26};
constexpr int MessageMilliseconds = 2000;

class TFaceMessages {
public:
    // Shows text from now (milliseconds of any steady clock) for MessageMilliseconds.
    void Show(const QString& text, qint64 now);
    // The message shown at now, empty when none.
    QString Current(qint64 now) const { return now < until ? text : QString(); }
    qint64 Until() const { return until; }

private:
    QString text;
    qint64 until = 0;
};

// Draws the message in MessageArea, when there is one.
void PaintMessage(QPainter& painter, const QString& message);
// Draws the badges side by side in BadgeArea, the first leftmost; none draws nothing.
void PaintBadges(QPainter& painter, const QStringList& badges);
