// The two windows of glass in the face: the LCD with every indicator lit, and the watch as it looks
// while nothing drives it.
#include "Artwork.h"
#include "PixelArt.h"
#include "Pictures.h"

#include <QLinearGradient>

using namespace FaceLayout;
using namespace Artwork;

namespace {

// Print on the watch glass: darker than the background, lighter than a driven segment.
constexpr QRgb PrintedInk = 0xFF5E6856;
constexpr int GlassMargin = 10;

// What an indicator shows: a symbol, narrow lettering or one wide letter.
struct IndicatorArt {
    const PixelArt::Pattern* Symbol;
    const char* Text;
    char Letter;
    int Dy; // rows below the rectangle's top, or -1 to centre it
};

// In the order of DisplayMap::Indicators. Where two rectangles share a row (the first two, and the
// pair at x 72), the symbols keep off that row, so that darkening one never cuts into the other.
const IndicatorArt IndicatorArts[20] = {
    {&PixelArt::Hourglass, nullptr, 0, -1},
    {&PixelArt::ShiftArrow, nullptr, 0, -1},
    {&PixelArt::UpTriangle, nullptr, 0, -1},
    {&PixelArt::DownTriangle, nullptr, 0, -1},
    {nullptr, "RUN", 0, -1},
    {nullptr, "PRG", 0, -1},
    {nullptr, "DEG", 0, -1},
    {nullptr, "RAD", 0, -1},
    {nullptr, "GRA", 0, -1},
    {nullptr, "INS", 0, -1},
    {nullptr, "HALT", 0, -1},
    {nullptr, "IDLE", 0, -1},
    {nullptr, nullptr, 'E', -1},
    {nullptr, nullptr, 'M', -1},
    {&PixelArt::LeftTriangle, nullptr, 0, -1},
    {nullptr, nullptr, 'K', -1},
    {&PixelArt::RightTriangle, nullptr, 0, -1},
    {&PixelArt::Sigma, nullptr, 0, -1},
    {&PixelArt::Colon, nullptr, 0, 2}, // level with the digits' upper and lower halves
    {&PixelArt::Battery, nullptr, 0, -1},
};

void DrawIndicatorArt(QImage& face, const Rect& place, const IndicatorArt& art)
{
    const PixelArt::Pattern* shape = art.Symbol ? art.Symbol : art.Letter ? &PixelArt::WideLetter(art.Letter)
                                                                          : nullptr;
    const int width = shape ? shape->Width : PixelArt::NarrowTextWidth(art.Text);
    const int height = shape ? shape->Height() : 7;
    const int x = LcdX + place.X + (place.Width - width) / 2;
    const int y = LcdY + place.Y + (art.Dy >= 0 ? art.Dy : (place.Height - height) / 2);
    if (shape)
        PixelArt::Draw(face, x, y, *shape, LcdInk);
    else
        PixelArt::DrawNarrowText(face, x, y, art.Text, LcdInk);
}

// A dark frame around a window of glass whose inner edge lies margin pixels outside area.
void DrawGlassWindow(QImage& face, const Rect& area, int margin, int frame)
{
    const QRect glass(area.X - margin, area.Y - margin, area.Width + 2 * margin, area.Height + 2 * margin);
    const QRectF outer = QRectF(glass).adjusted(-frame, -frame, frame, frame);
    QPainter painter(&face);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient bezel(outer.topLeft(), outer.bottomLeft());
    bezel.setColorAt(0, QColor(0x15, 0x16, 0x19));
    bezel.setColorAt(1, QColor(0x24, 0x26, 0x2B));
    painter.setPen(QPen(QColor(0x5A, 0x5E, 0x66), 1));
    painter.setBrush(bezel);
    painter.drawRoundedRect(outer.adjusted(0.5, 0.5, -0.5, -0.5), 7, 7);
    // A thin shadow line where the glass sinks into the frame.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x0C, 0x0D, 0x0F));
    painter.drawRect(glass.adjusted(-2, -2, 2, 2));
    painter.setBrush(QColor(LcdBackground));
    painter.drawRect(glass);
}

} // namespace

void DrawLcdWindow(QImage& face)
{
    DrawGlassWindow(face, {LcdX, LcdY, LcdWidth, LcdHeight}, GlassMargin, 14);
    for (int i = 0; i < 20; ++i)
        DrawIndicatorArt(face, IndicatorPlaces[i], IndicatorArts[i]);
}

void DrawWatchWindow(QImage& face, const QImage& digitSheet)
{
    DrawGlassWindow(face, {WatchX, WatchY, WatchWidth, WatchHeight}, 5, 7);
    // The day labels are printed on the glass above the strip in which the marker moves.
    const char dayLetters[7] = {'M', 'T', 'W', 'T', 'F', 'S', 'S'};
    for (int day = 0; day < 7; ++day)
        PixelArt::Draw(face, WatchX + MarkerStripX + DayOffsets[day] + 1, WatchY + MarkerStripY - 9,
                       PixelArt::WideLetter(dayLetters[day]), PrintedInk);
    // Undriven, the watch shows its separator lit: a watch that never draws it keeps this one.
    for (int y = 0; y < SeparatorHeight; ++y)
        for (int x = 0; x < SeparatorWidth; ++x)
            face.setPixel(WatchX + SeparatorX + x, WatchY + SeparatorY + y,
                          digitSheet.pixel(SeparatorLitX + x, SeparatorSheetY + y));
}
