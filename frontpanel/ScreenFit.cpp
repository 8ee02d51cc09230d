/*
 * Works out zoom steps, window positions and the full-screen scale from sizes and rectangles
 * alone. The zoom functions share one rounding of the zoomed face, so they agree on what fits, and
 * KeepOnScreen picks an area before clamping each axis on its own.
 */
#include "ScreenFit.h"

#include "WindowSettings.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

QSize Zoomed(const QSize& face, int32_t zoom)
{
    // Rounds to the nearest pixel: a width of 745 at 150 percent is 1117.5 and becomes 1118.
    return {int(std::lround(face.width() * zoom / 100.0)), int(std::lround(face.height() * zoom / 100.0))};
}

int Clamp(int position, int length, int start, int room)
{
    // Also keeps the upper bound below from falling under the lower one, which std::clamp does not
    // allow. With start 0, room 1000 and length 300, position 900 becomes 700.
    if (length >= room)
        return start;
    return std::clamp(position, start, start + room - length);
}

} // namespace

bool ZoomFits(const QSize& face, int32_t zoom, const QRect& available)
{
    const QSize size = Zoomed(face, zoom);
    return size.width() <= available.width() && size.height() <= available.height();
}

int32_t FittingZoom(const QSize& face, int32_t wanted, const QRect& available)
{
    // Returned without a fit test when no choice passes.
    int32_t best = ZoomChoices[0];
    for (int32_t zoom : ZoomChoices)
        if (zoom <= wanted && ZoomFits(face, zoom, available))
            best = std::max(best, zoom);
    return best;
}

int32_t ZoomStep(const QSize& face, int32_t current, int direction, const QRect& available)
{
    const auto* at = std::find(std::begin(ZoomChoices), std::end(ZoomChoices), current);
    if (at == std::end(ZoomChoices))
        return current;
    // Stepping down skips the fit test, so a window too large for its screen can still shrink.
    if (direction < 0)
        return at == std::begin(ZoomChoices) ? current : *(at - 1);
    return at + 1 != std::end(ZoomChoices) && ZoomFits(face, *(at + 1), available) ? *(at + 1) : current;
}

QPoint KeepOnScreen(const QRect& window, const QList<QRect>& available)
{
    if (available.isEmpty())
        return window.topLeft();
    for (const QRect& area : available)
        if (area.contains(window))
            return window.topLeft();
    const QRect* best = &available.first();
    // Below any real overlap, so the first area is taken even at 0; the strict comparison then
    // keeps the earlier area on a tie.
    qint64 bestOverlap = -1;
    for (const QRect& area : available) {
        const QRect overlap = area & window;
        const qint64 size = overlap.isEmpty() ? 0 : qint64(overlap.width()) * overlap.height();
        if (size > bestOverlap) {
            bestOverlap = size;
            best = &area;
        }
    }
    return {Clamp(window.x(), window.width(), best->x(), best->width()),
            Clamp(window.y(), window.height(), best->y(), best->height())};
}

FaceView FullScreenView(const QSize& face, const QSize& screen)
{
    FaceView view;
    if (face.isEmpty() || screen.isEmpty())
        return view;
    // The tighter axis decides. A 745 x 700 face on 1920 x 1080 gives about 1.54, floored to 1
    // with offset (587, 190); on 1280 x 600 it gives about 0.86, kept as it is and smoothed.
    const qreal fit = std::min(qreal(screen.width()) / face.width(), qreal(screen.height()) / face.height());
    view.Smooth = fit < 1;
    view.Scale = fit >= 1 ? std::floor(fit) : fit;
    const int width = int(std::lround(face.width() * view.Scale));
    const int height = int(std::lround(face.height() * view.Scale));
    view.Offset = QPoint((screen.width() - width) / 2, (screen.height() - height) / 2);
    return view;
}
