#include "FaceOverlay.h"

#include "Pictures.h"
#include "host/LatinLayout.h"
#include "keypad/KeyAreas.h"
#include "keypad/KeyLegends.h"
#include "keypad/Keys.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>

#include <cstring>

namespace {

const KeyLegends::KeyLegend* LegendOf(int32_t key)
{
    return key >= 1 && key <= int32_t(std::size(KeyLegends::Legends)) ? &KeyLegends::Legends[key - 1] : nullptr;
}

// The Latin key that types the letter of letter key `key` when Latin letters type Cyrillic; 0 when
// none does.
char LatinKeyOf(int32_t key)
{
    if (key == 47)
        return LatinKeyOfCyrillic(0xA8); // Yo
    for (int n = 0; n < 32; ++n)
        if (LetterKeyTable[n].Key == key && LetterKeyTable[n].Mask == 0)
            return LatinKeyOfCyrillic(uint8_t(0xC0 + n));
    return 0;
}

// Characters the number pad types too: they stay reachable there when their main key is taken over.
constexpr char PadCharacters[] = "0123456789./*-+";

QString PcKeyText(int32_t key, bool latinLetters)
{
    const KeyLegends::KeyLegend* legend = LegendOf(key);
    QString text = legend ? QString::fromUtf8(legend->PcKey) : QString();
    if (!latinLetters)
        return text;
    // The punctuation keys that type letters now no longer type their own characters.
    QStringList ways = text.split(QStringLiteral(", "), Qt::SkipEmptyParts);
    for (QString& way : ways) {
        const int letter = way.size() == 1 && way[0].unicode() <= 0x7F ? CyrillicForLatinCharacter(char(way[0].unicode())) : -1;
        if (letter < 0 || TakesAlt(letter))
            continue;
        way = std::strchr(PadCharacters, way[0].toLatin1()) ? QStringLiteral("Num ") + way : QString();
    }
    ways.removeAll(QString());
    text = ways.join(QStringLiteral(", "));
    if (const char latin = LatinKeyOf(key)) {
        const int letter = CyrillicForLatinCharacter(latin);
        text += (text.isEmpty() ? QString() : QStringLiteral(" / ")) + (TakesAlt(letter) ? QStringLiteral("Alt+") : QString()) +
                QChar(latin);
    }
    return text;
}

// The largest font, up to 10 pixels, in which text fits the key; a "+" may end a line.
QFont FittingFont(QFont font, const QRect& key, QString& text)
{
    text.replace(QChar('+'), QStringLiteral("+\u200B"));
    for (int size = 10;; --size) {
        font.setPixelSize(size);
        const QRect needed = QFontMetrics(font).boundingRect(key, Qt::AlignCenter | Qt::TextWordWrap, text);
        if (size <= 6 || (needed.width() <= key.width() && needed.height() <= key.height()))
            return font;
    }
}

} // namespace

QRect FaceKeyRect(int32_t key)
{
    if (key < 1 || key > FaceKeyCount)
        return {};
    const KeyRectangle r = KeyRectangleOf(key);
    return {r.X, r.Y, r.Width, r.Height};
}

void PaintPressedKey(QPainter& painter, int32_t key)
{
    const QRect r = FaceKeyRect(key);
    if (r.isEmpty())
        return;
    painter.save();
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setRenderHint(QPainter::Antialiasing);
    // The key's own rounded shape (the picture's keys have these radii), so that no square corner
    // covers the face around it.
    const qreal radius = r.height() >= 50 ? 6 : 4;
    QPainterPath shape;
    shape.addRoundedRect(QRectF(r), radius, radius);
    painter.setClipPath(shape, Qt::IntersectClip);
    painter.fillPath(shape, QColor(0, 0, 0, 110));
    // Shadow along the upper and left edges, light along the lower and right ones: pressed in.
    painter.fillRect(QRect(r.left(), r.top(), r.width(), 2), QColor(0, 0, 0, 150));
    painter.fillRect(QRect(r.left(), r.top(), 2, r.height()), QColor(0, 0, 0, 150));
    painter.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), QColor(255, 255, 255, 70));
    painter.fillRect(QRect(r.right(), r.top(), 1, r.height()), QColor(255, 255, 255, 70));
    painter.restore();
}

void PaintKeyboardMap(QPainter& painter, bool latinLetters, const QRect& area)
{
    painter.save();
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    QFont font = painter.font();
    font.setBold(true);
    for (int32_t key = 1; key <= FaceKeyCount; ++key) {
        const QRect r = FaceKeyRect(key);
        if (!r.intersects(area))
            continue;
        QString text = PcKeyText(key, latinLetters);
        const bool mouseOnly = text.isEmpty();
        painter.fillRect(r, mouseOnly ? QColor(40, 40, 40, 215) : QColor(250, 230, 120, 225));
        painter.setPen(mouseOnly ? QColor(200, 200, 200) : QColor(20, 20, 20));
        if (mouseOnly)
            text = QStringLiteral("mouse");
        const QRect inside = r.adjusted(1, 0, -1, 0);
        painter.setFont(FittingFont(font, inside, text));
        painter.drawText(inside, Qt::AlignCenter | Qt::TextWordWrap, text);
    }
    painter.restore();
}

QString KeyToolTip(int32_t key, bool latinLetters)
{
    const KeyLegends::KeyLegend* legend = LegendOf(key);
    if (!legend || key > FaceKeyCount)
        return {};
    const QString pcKey = PcKeyText(key, latinLetters);
    return QString::fromUtf8(legend->Legend) + QStringLiteral(": ") + QString::fromUtf8(legend->Does) +
           QStringLiteral("\nPC key: ") + (pcKey.isEmpty() ? QStringLiteral("none (mouse only)") : pcKey);
}

QPainterPath FaceOutline(qreal scale)
{
    QPainterPath path;
    path.addRoundedRect(QRectF(0, 0, FaceWidth * scale, FaceHeight * scale), FaceCornerRadius * scale,
                        FaceCornerRadius * scale);
    return path;
}
