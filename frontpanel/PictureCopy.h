// Opaque rectangle moves between the front panel's pictures. Every picture is meant to be
// QImage::Format_RGB32, but a picture file of another size or depth must not make a copy reach
// outside either picture: both operations clip to the destination, and source pixels that do not
// exist (a digits.bmp smaller than the layout expects) come out in the given fill colour.
#pragma once

#include <QImage>

// Solid fill of (x, y, width x height) of target.
void FillRect(QImage& target, int x, int y, int width, int height, QRgb colour);

// Copies (sourceX, sourceY, width x height) of source to (x, y) of target, ignoring any alpha.
void CopyRect(QImage& target, int x, int y, const QImage& source, int sourceX, int sourceY, int width,
              int height, QRgb missing);
