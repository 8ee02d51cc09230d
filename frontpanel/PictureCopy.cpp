/*
 * Fills and copies rectangles in images, cutting off what reaches outside the target and giving
 * the written colours full alpha. Both functions clip first, then write scan lines directly when
 * the formats allow it and fall back to pixel() and setPixel() otherwise. In a copy, places
 * outside the source get the colour passed as missing.
 */
#include "PictureCopy.h"

#include <algorithm>

namespace {

constexpr QRgb Opaque = 0xFF000000;

bool IsPlain32(const QImage& image)
{
    return image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32;
}

// Cuts the rectangle down to the target; the offsets say how far its corner moved.
bool ClipToTarget(const QImage& target, int& x, int& y, int& width, int& height, int& skipX, int& skipY)
{
    // With x -3 and width 10, skipX is 3, x becomes 0 and the width at most 7. The corner has to
    // move before the width is limited, because the room left is measured from the new x.
    skipX = std::max(0, -x);
    skipY = std::max(0, -y);
    x += skipX;
    y += skipY;
    width = std::min(width - skipX, target.width() - x);
    height = std::min(height - skipY, target.height() - y);
    return width > 0 && height > 0;
}

} // namespace

void FillRect(QImage& target, int x, int y, int width, int height, QRgb colour)
{
    int skipX, skipY;
    if (!ClipToTarget(target, x, y, width, height, skipX, skipY))
        return;
    colour |= Opaque;
    if (!IsPlain32(target)) {
        for (int row = y; row < y + height; ++row)
            for (int column = x; column < x + width; ++column)
                target.setPixel(column, row, colour);
        return;
    }
    for (int row = y; row < y + height; ++row) {
        QRgb* line = reinterpret_cast<QRgb*>(target.scanLine(row)) + x;
        std::fill(line, line + width, colour);
    }
}

void CopyRect(QImage& target, int x, int y, const QImage& source, int sourceX, int sourceY, int width,
              int height, QRgb missing)
{
    int skipX, skipY;
    if (!ClipToTarget(target, x, y, width, height, skipX, skipY))
        return;
    // The source corner moves by what was clipped off, so the remaining pixels keep their places.
    sourceX += skipX;
    sourceY += skipY;
    missing |= Opaque;
    const bool fast = IsPlain32(target) && IsPlain32(source);
    for (int row = 0; row < height; ++row) {
        const int fromY = sourceY + row;
        const bool rowInside = fromY >= 0 && fromY < source.height();
        QRgb* line = fast ? reinterpret_cast<QRgb*>(target.scanLine(y + row)) + x : nullptr;
        // Null for a row outside the source, so no scan line beyond the image is asked for.
        const QRgb* from = fast && rowInside ? reinterpret_cast<const QRgb*>(source.constScanLine(fromY)) : nullptr;
        for (int column = 0; column < width; ++column) {
            const int fromX = sourceX + column;
            QRgb pixel = missing;
            if (rowInside && fromX >= 0 && fromX < source.width())
                pixel = (from ? from[fromX] : source.pixel(fromX, fromY)) | Opaque;
            if (line)
                line[column] = pixel;
            else
                target.setPixel(x + column, y + row, pixel);
        }
    }
}
