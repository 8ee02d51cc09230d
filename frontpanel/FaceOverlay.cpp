#include "FaceOverlay.h"

#include "Pictures.h"
#include "host/LatinLayout.h"
#include "keypad/KeyAreas.h"
#include "keypad/KeyLegends.h"
#include "keypad/Keys.h"

#include <QFont>
#include <QPainter>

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

QString PcKeyText(int32_t key, bool latinLetters)
{
    const KeyLegends::KeyLegend* legend = LegendOf(key);
    QString text = legend ? QString::fromUtf8(legend->PcKey) : QString();
    if (latinLetters)
        if (const char latin = LatinKeyOf(key))
            text += QStringLiteral(" / ") + QChar(latin);
    return text;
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
    painter.fillRect(r, QColor(0, 0, 0, 110));
    // Shadow along the upper and left edges, light along the lower and right ones: pressed in.
    painter.fillRect(QRect(r.left(), r.top(), r.width(), 2), QColor(0, 0, 0, 150));
    painter.fillRect(QRect(r.left(), r.top(), 2, r.height()), QColor(0, 0, 0, 150));
    painter.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), QColor(255, 255, 255, 70));
    painter.fillRect(QRect(r.right(), r.top(), 1, r.height()), QColor(255, 255, 255, 70));
    painter.restore();
}

void PaintKeyboardMap(QPainter& painter, bool latinLetters)
{
    painter.save();
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    QFont font = painter.font();
    font.setPixelSize(10);
    font.setBold(true);
    painter.setFont(font);
    for (int32_t key = 1; key <= FaceKeyCount; ++key) {
        const QRect r = FaceKeyRect(key);
        const QString text = PcKeyText(key, latinLetters);
        painter.fillRect(r, text.isEmpty() ? QColor(40, 40, 40, 150) : QColor(250, 230, 120, 225));
        painter.setPen(text.isEmpty() ? QColor(200, 200, 200) : QColor(20, 20, 20));
        painter.drawText(r.adjusted(1, 0, -1, 0), Qt::AlignCenter | Qt::TextWordWrap,
                         text.isEmpty() ? QStringLiteral("mouse") : text);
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
