// The keys of the face: a cap at each key rectangle with its legend and, on the letter keys, the
// second character in the colour of the SHIFT keys.
#include "Artwork.h"
#include "KeyLegends.h"
#include "Pictures.h"

#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainterPath>

using namespace FaceLayout;
using namespace Artwork;
using KeyLegends::Cap;

namespace {

const QColor SecondColour(0xFF, 0xB0, 0x3A);

struct CapLook {
    QColor Top, Bottom, Text;
};

CapLook LookOf(Cap cap)
{
    switch (cap) {
    case Cap::Shift: return {QColor(0xF2, 0xA6, 0x3C), QColor(0xD0, 0x80, 0x20), QColor(0x1A, 0x1A, 0x1A)};
    case Cap::Clear:
    case Cap::Halt: return {QColor(0xCC, 0x52, 0x48), QColor(0xA2, 0x36, 0x2E), QColor(0xFF, 0xFF, 0xFF)};
    case Cap::Digit: return {QColor(0xF0, 0xEE, 0xE6), QColor(0xD2, 0xD0, 0xC6), QColor(0x1A, 0x1A, 0x1A)};
    case Cap::Operator: return {QColor(0xD4, 0xD2, 0xCA), QColor(0xB2, 0xB0, 0xA8), QColor(0x1A, 0x1A, 0x1A)};
    case Cap::Enter: return {QColor(0x4A, 0x82, 0xC4), QColor(0x2E, 0x5E, 0x9C), QColor(0xFF, 0xFF, 0xFF)};
    case Cap::Letter: return {QColor(0x66, 0x6B, 0x75), QColor(0x4C, 0x50, 0x59), QColor(0xFF, 0xFF, 0xFF)};
    case Cap::Power: return {QColor(0x4A, 0x4E, 0x56), QColor(0x33, 0x36, 0x3C), QColor(0xFF, 0x8A, 0x7A)};
    case Cap::Function:
    case Cap::None: break;
    }
    return {QColor(0x5A, 0x5F, 0x69), QColor(0x40, 0x44, 0x4C), QColor(0xF4, 0xF4, 0xF4)};
}

// The largest bold font up to pixelSize in which text fits into width.
QFont FittingFont(const QString& text, int pixelSize, int width)
{
    QFont font("DejaVu Sans");
    font.setBold(true);
    for (; pixelSize > 6; --pixelSize) {
        font.setPixelSize(pixelSize);
        if (QFontMetrics(font).horizontalAdvance(text) <= width)
            break;
    }
    return font;
}

// Writes text centred on (cx, cy): letters and digits with their capitals' middle there, so that
// a row of keys shares one base line whatever accents or tails the letters have.
void DrawLegend(QPainter& painter, const QString& text, const QFont& font, const QColor& colour, double cx, double cy)
{
    const QFontMetricsF metrics(font);
    painter.setFont(font);
    painter.setPen(colour);
    painter.drawText(QPointF(cx - metrics.horizontalAdvance(text) / 2, cy + metrics.capHeight() / 2), text);
}

// Writes text centred on (cx, cy) by its ink: for the small marks in the corner of a letter key.
void DrawCentred(QPainter& painter, const QString& text, const QFont& font, const QColor& colour, double cx, double cy)
{
    const QRectF ink = QFontMetricsF(font).tightBoundingRect(text);
    painter.setFont(font);
    painter.setPen(colour);
    painter.drawText(QPointF(cx - ink.center().x(), cy - ink.center().y()), text);
}

// The size a legend is written in, by the key's size and the legend's kind.
int LegendSize(const Rect& r, const QString& legend, Cap cap)
{
    const bool oneCharacter = legend.size() == 1;
    if (cap == Cap::Letter && oneCharacter)
        return 24;
    if (r.Height >= 50)
        return oneCharacter ? 22 : 13;
    if (r.Height >= 30)
        return oneCharacter ? 18 : 12;
    return oneCharacter ? 13 : 11;
}

void DrawCap(QPainter& painter, const Rect& r, const KeyLegends::KeyLegend& key)
{
    const CapLook look = LookOf(key.Look);
    const QRectF cap(r.X, r.Y, r.Width, r.Height);
    const double radius = r.Height >= 50 ? 6 : 4;

    // The key stands out of the body: a shadow below it and a darker skirt at its foot.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 110));
    painter.drawRoundedRect(cap.translated(0, 2.5).adjusted(-1, 0, 1, 0), radius + 1, radius + 1);
    painter.setBrush(look.Bottom.darker(135));
    painter.drawRoundedRect(cap, radius, radius);

    QLinearGradient face(cap.topLeft(), cap.bottomLeft());
    face.setColorAt(0, look.Top);
    face.setColorAt(1, look.Bottom);
    painter.setBrush(face);
    painter.drawRoundedRect(cap.adjusted(1, 0.5, -1, -2.5), radius - 0.5, radius - 0.5);
    painter.setPen(QPen(look.Top.lighter(118), 1));
    painter.drawLine(QPointF(cap.left() + radius, cap.top() + 1), QPointF(cap.right() - radius, cap.top() + 1));

    const QString legend = QString::fromUtf8(key.Legend);
    const QString second = QString::fromUtf8(key.Second);
    const double faceBottom = cap.bottom() - 2.5;
    const QFont font = FittingFont(legend, LegendSize(r, legend, key.Look), r.Width - 8);
    // Letters stand a little low, level across the block, leaving the upper right corner to the
    // second character.
    const double y = key.Look == Cap::Letter ? cap.top() + r.Height * 0.57 : (cap.top() + faceBottom) / 2;
    const double x = second.isEmpty() ? cap.center().x() : cap.left() + r.Width * 0.42;
    DrawLegend(painter, legend, font, look.Text, x, y);
    if (!second.isEmpty())
        DrawCentred(painter, second, FittingFont(second, 18, r.Width / 3), SecondColour, cap.right() - 12,
                    cap.top() + 14);
}

} // namespace

void DrawKeys(QPainter& painter)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    for (int key = 1; key <= FaceKeyCount; ++key) {
        const KeyRectangle r = KeyRectangleOf(key);
        DrawCap(painter, {r.X, r.Y, r.Width, r.Height}, KeyLegends::Legends[key - 1]);
    }
    painter.restore();
}
