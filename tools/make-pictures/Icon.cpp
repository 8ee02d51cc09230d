// The desktop icon: the device in miniature, cut from the face picture itself, so that it always
// looks like the emulator's window.
#include "Artwork.h"
#include "Pictures.h"

#include <QLinearGradient>

using namespace FaceLayout;

namespace {

// The LCD with its bezel, and the four rows of the number keys (7 8 9 / AC down to 0 . = + ANS).
QRect LcdArea()
{
    return {LcdX - 24, LcdY - 22, LcdWidth + 48, LcdHeight + 44};
}

QRect NumberKeyArea()
{
    const KeyAreaGroup& keys = KeyAreas[3];
    return {keys.X0 - 8, keys.Y0 - 8, (keys.Columns - 1) * keys.PitchX + keys.KeyWidth + 16,
            3 * keys.PitchY + keys.KeyHeight + 16};
}

} // namespace

QImage MakeIcon(const QImage& face, int size)
{
    QImage icon(size, size, QImage::Format_ARGB32_Premultiplied);
    icon.fill(Qt::transparent);
    QPainter painter(&icon);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);

    // The shell, upright like the device in a hand: a little narrower than high.
    const double unit = size / 256.0;
    const QRectF shell(28 * unit, 4 * unit, 200 * unit, 248 * unit);
    QLinearGradient body(shell.topLeft(), shell.bottomLeft());
    body.setColorAt(0, QColor(0x4A, 0x4F, 0x57));
    body.setColorAt(1, QColor(0x26, 0x28, 0x2D));
    painter.setPen(size >= 32 ? QPen(QColor(0x0A, 0x0A, 0x0C), 2 * unit) : Qt::NoPen);
    painter.setBrush(body);
    painter.drawRoundedRect(shell, 22 * unit, 22 * unit);

    // The LCD across the top, the face's three stripes, then the keys; below 32 pixels the keys
    // would be a blur, so the small sizes show the LCD larger instead.
    const QRect lcd = LcdArea();
    const bool small = size < 32;
    const double inner = shell.width() - (small ? 16 : 24) * unit;
    const double lcdTop = shell.top() + (small ? 40 : 16) * unit;
    const QRectF lcdPlace(shell.center().x() - inner / 2, lcdTop, inner, inner * lcd.height() / lcd.width());
    painter.drawImage(lcdPlace, face, lcd);
    if (!small) {
        const QColor stripes[3] = {QColor(0xFF, 0x9A, 0x2E), QColor(0xD8, 0x4A, 0x3C), QColor(0x4A, 0x82, 0xC4)};
        painter.setPen(Qt::NoPen);
        for (int i = 0; i < 3; ++i) {
            painter.setBrush(stripes[i]);
            painter.drawRect(QRectF(lcdPlace.left() + 4 * unit, lcdPlace.bottom() + (10 + 7 * i) * unit,
                                    (120 - 24 * i) * unit, 4 * unit));
        }
        const QRect keys = NumberKeyArea();
        const QRectF keyPlace(lcdPlace.left(), lcdPlace.bottom() + 38 * unit, inner, inner * keys.height() / keys.width());
        painter.drawImage(keyPlace, face, keys);
    }
    painter.end();
    return icon;
}
