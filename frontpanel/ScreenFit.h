// Fitting the window to the screen: which zoom steps fit a screen's available area (without the
// desktop's panels), where a window goes so that it stays whole on a screen that exists, and how
// the face fills a full screen. Pure functions of sizes and rectangles, so that any screen can be
// tried without having it.
#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <cstdint>

// The window of the face at zoom percent fits within available.
bool ZoomFits(const QSize& face, int32_t zoom, const QRect& available);
// The largest zoom choice up to wanted that fits; the smallest choice when none does.
int32_t FittingZoom(const QSize& face, int32_t wanted, const QRect& available);
// The next zoom choice above (direction > 0) or below current that fits; current when there is none.
int32_t ZoomStep(const QSize& face, int32_t current, int direction, const QRect& available);

// Where the window goes: as it is when it lies whole on one of the screens' available areas; else
// moved onto the area it overlaps most (the first when it overlaps none) as little as needed, its
// upper left corner first when it is larger than that area.
QPoint KeepOnScreen(const QRect& window, const QList<QRect>& available);

// The face on a full screen: centred, enlarged by whole pixels where at least 1x fits, scaled down
// smoothly below.
struct FaceView {
    qreal Scale = 1;
    QPoint Offset;
    bool Smooth = false;
};
FaceView FullScreenView(const QSize& face, const QSize& screen);
