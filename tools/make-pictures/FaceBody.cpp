// The body of the device: its shell, the name, the recessed fields the keys sit in, and the
// windows and keys drawn onto it.
#include "Artwork.h"
#include "Pictures.h"

#include <QLinearGradient>
#include <QRadialGradient>
#include <algorithm>

using namespace FaceLayout;
using namespace Artwork;

namespace {

// Paints the whole face picture from back to front. MakeFace fills the image with the surrounding
// colour, then one painter lays down the shell, the lettering, a recessed well behind each block
// of keys and the keys themselves. The well positions and the seam in the shell are computed from
// the key group table through GroupBounds, so they follow the keys when a group moves. The LCD and
// watch windows come last and work on the image directly, after that painter has ended.
constexpr QRgb Surroundings = 0xFF121316;
const QColor Accent(0xFF, 0x9A, 0x2E);

// The smallest rectangle around every key of the groups first..last.
QRectF GroupBounds(int first, int last)
{
    // Starts as a null rectangle, which marks that no group has been taken in yet; the first group
    // replaces it.
    QRectF bounds;
    for (int g = first; g <= last; ++g) {
        const KeyAreaGroup& k = KeyAreas[g];
        const int columns = std::min(k.Columns, k.Count);
        // Rounds up so that a partly filled last row counts: 10 keys in 5 columns give 14 / 5 = 2
        // rows, 4 keys in 10 columns give 13 / 10 = 1.
        const int rows = (k.Count + k.Columns - 1) / k.Columns;
        // One pitch fewer than there are columns or rows, plus one key, so no gap is counted after
        // the last key.
        const QRectF r(k.X0, k.Y0, (columns - 1) * k.PitchX + k.KeyWidth, (rows - 1) * k.PitchY + k.KeyHeight);
        bounds = bounds.isNull() ? r : bounds.united(r);
    }
    return bounds;
}

void DrawShell(QPainter& painter)
{
    // Inset by one pixel because the 2 pixel outline is centred on this edge and would otherwise
    // be cut off at the image border.
    const QRectF shell(1, 1, FaceWidth - 2, FaceHeight - 2);
    QLinearGradient body(shell.topLeft(), shell.bottomLeft());
    body.setColorAt(0, QColor(0x3C, 0x40, 0x47));
    body.setColorAt(0.5, QColor(0x31, 0x34, 0x3A));
    body.setColorAt(1, QColor(0x26, 0x28, 0x2D));
    painter.setPen(QPen(QColor(0x0A, 0x0A, 0x0C), 2));
    painter.setBrush(body);
    painter.drawRoundedRect(shell, 24, 24);
    // Light catches the upper edge of the shell.
    painter.setPen(QPen(QColor(0x6A, 0x6F, 0x78), 1));
    // Without this the second rounded rectangle would paint over the body with the gradient again.
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(shell.adjusted(2, 2, -2, -2), 22, 22);
    // The keyboard half is a shade darker, set off by a seam.
    const double seam = GroupBounds(4, 4).left() - 22;
    painter.setPen(QPen(QColor(0x1C, 0x1E, 0x22), 2));
    painter.drawLine(QPointF(seam, 130), QPointF(seam, FaceHeight - 30));
    painter.setPen(QPen(QColor(0x4A, 0x4E, 0x56), 1));
    painter.drawLine(QPointF(seam + 1.5, 130), QPointF(seam + 1.5, FaceHeight - 30));
}

// A shallow well around a group of keys.
void DrawKeyField(QPainter& painter, const QRectF& keys)
{
    QRectF well = keys.adjusted(-8, -8, 8, 10);
    well.setRight(std::min(well.right(), FaceWidth - 6.0)); // the letter block nearly meets the edge
    painter.setPen(QPen(QColor(0x18, 0x19, 0x1C), 1));
    painter.setBrush(QColor(0x22, 0x24, 0x28));
    painter.drawRoundedRect(well, 8, 8);
    painter.setPen(QPen(QColor(0x4C, 0x50, 0x58), 1));
    // Shortened by the corner radius of 8 at both ends, so the light line stays on the straight
    // part of the edge.
    painter.drawLine(well.bottomLeft() + QPointF(8, 0.5), well.bottomRight() + QPointF(-8, 0.5));
}

QFont NameFont(int pixelSize, bool italic)
{
    QFont font("DejaVu Sans");
    font.setPixelSize(pixelSize);
    font.setBold(true);
    font.setItalic(italic);
    return font;
}

void DrawName(QPainter& painter)
{
    QFont brand = NameFont(30, false);
    brand.setLetterSpacing(QFont::AbsoluteSpacing, 4);
    painter.setFont(brand);
    painter.setPen(QColor(0xE2, 0xE4, 0xE8));
    const QString maker = QStringLiteral("VELMORA ");
    painter.drawText(QPointF(52, 60), maker);
    // Measured with the same spaced font, trailing blank included, so the model name starts where
    // the maker's name ends.
    const double makerWidth = QFontMetricsF(brand).horizontalAdvance(maker);
    QFont model = NameFont(30, true);
    painter.setFont(model);
    painter.setPen(Accent);
    painter.drawText(QPointF(52 + makerWidth, 60), QStringLiteral("PV-27"));

    // Left of the watch: what the device is, over three coloured stripes.
    QFont kind = NameFont(11, false);
    kind.setLetterSpacing(QFont::AbsoluteSpacing, 2.2);
    painter.setFont(kind);
    painter.setPen(QColor(0xA8, 0xAD, 0xB6));
    painter.drawText(QPointF(53, 252), QStringLiteral("POCKET COMPUTER"));
    const QColor stripes[3] = {Accent, QColor(0xD8, 0x4A, 0x3C), QColor(0x4A, 0x82, 0xC4)};
    // Each stripe is 24 pixels shorter than the one above: widths 170, 146 and 122 at y 262, 268
    // and 274.
    for (int i = 0; i < 3; ++i)
        painter.fillRect(QRectF(53, 262 + 6 * i, 170 - 24 * i, 3), stripes[i]);

    QFont label = NameFont(9, false);
    label.setLetterSpacing(QFont::AbsoluteSpacing, 1.5);
    painter.setFont(label);
    painter.setPen(QColor(0x8C, 0x91, 0x9A));
    painter.drawText(QPointF(WatchX, WatchY - 17), QStringLiteral("CLOCK"));
}

} // namespace

QImage MakeFace(const QImage& digitSheet)
{
    QImage face(FaceWidth, FaceHeight, QImage::Format_RGB32);
    face.fill(Surroundings);
    {
        // The inner block ends this painter before the window functions run: DrawLcdWindow opens
        // its own painter on the same image, and Qt allows only one active painter per image.
        QPainter painter(&face);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        DrawShell(painter);
        DrawName(painter);
        DrawKeyField(painter, GroupBounds(0, 0));
        // Groups 1 and 2 share one well.
        DrawKeyField(painter, GroupBounds(1, 2));
        DrawKeyField(painter, GroupBounds(3, 3));
        DrawKeyField(painter, GroupBounds(4, 4));
        DrawKeyField(painter, GroupBounds(5, 5));
        DrawKeys(painter);
    }
    DrawLcdWindow(face);
    DrawWatchWindow(face, digitSheet);
    return face;
}
