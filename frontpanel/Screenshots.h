// Screenshot pictures and files: the LCD alone with a margin of its own background, PNG files
// written without ever losing an older one, and the numbered files of the run folder's
// "screenshots" folder.
#pragma once

#include <QImage>
#include <QString>

// The LCD picture at scale 1, 2 or 4 with crisp pixels, inside a margin of the LCD's background
// (LcdMargin pixels of the LCD on every side), so that nothing touches the picture's edge.
constexpr int LcdMargin = 4;
QImage LcdScreenshot(const QImage& lcd, int scale, QRgb background);

// Writes image as PNG to file; empty on success, else the warning to show.
QString SavePng(const QString& file, const QImage& image);

// The first free prefix + NNNN + suffix (0001 up) in folder, which is created when missing; empty when it cannot be.
QString NextNumberedFile(const QString& folder, const QString& prefix, const QString& suffix);

// name with suffix (".png", ".pv27state", ...) added unless it already ends in it, in any case: the
// file then shows in the dialogs' filters and opens in the right program.
QString WithSuffix(const QString& name, const QString& suffix);
