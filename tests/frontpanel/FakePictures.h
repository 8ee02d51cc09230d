// Pictures for tests that need no artwork: every pixel of the glyph sheet and the indicator strip
// has a colour of its own that names its picture and position, so a pixel of LcdBuffer or
// WatchBuffer tells exactly where it was copied from.
#pragma once

#include "frontpanel/Pictures.h"

#include <QImage>
#include <string>

namespace fake {

constexpr unsigned SheetTag = 0xA0, StripTag = 0xB0;
constexpr QRgb Background = 0xFFC0FFEE; // tag 0xC0: never a source pixel
constexpr QRgb Sentinel = 0xFFD00D00;   // tag 0xD0: painted where a test expects no drawing
constexpr QRgb Black = 0xFF000000;

inline QRgb SourcePixel(unsigned tag, int x, int y) { return 0xFF000000u | tag << 16 | unsigned(x) << 7 | unsigned(y); }

inline QImage SourcePicture(unsigned tag, int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, SourcePixel(tag, x, y));
    return image;
}

inline QImage Plain(int width, int height, QRgb colour)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

inline FacePictures MakePictures()
{
    FacePictures p;
    p.FaceBuffer = Plain(FaceWidth, FaceHeight, Sentinel);
    p.LcdBuffer = Plain(LcdWidth, LcdHeight, Sentinel);
    p.IndicatorStrip = SourcePicture(StripTag, LcdWidth, IndicatorStripHeight);
    p.WatchBuffer = Plain(WatchWidth, WatchHeight, Sentinel);
    p.GlyphSheet = SourcePicture(SheetTag, GlyphSheetWidth, GlyphSheetHeight);
    p.LcdBackground = Background;
    return p;
}

inline void Paint(QImage& image, int x, int y, int width, int height, QRgb colour)
{
    for (int row = y; row < y + height; ++row)
        for (int column = x; column < x + width; ++column)
            image.setPixel(column, row, colour);
}

// Empty when (x, y, width x height) of image is all colour; else the first pixel that is not.
inline std::string CheckFlat(const QImage& image, int x, int y, int width, int height, QRgb colour)
{
    for (int row = y; row < y + height; ++row)
        for (int column = x; column < x + width; ++column)
            if (image.pixel(column, row) != colour)
                return "pixel (" + std::to_string(column) + ", " + std::to_string(row) + ") is " +
                       QString::number(image.pixel(column, row), 16).toStdString();
    return {};
}

// Empty when (x, y, width x height) of image holds source's rectangle at (sourceX, sourceY).
inline std::string CheckCopied(const QImage& image, int x, int y, const QImage& source, int sourceX, int sourceY,
                               int width, int height)
{
    for (int row = 0; row < height; ++row)
        for (int column = 0; column < width; ++column)
            if (image.pixel(x + column, y + row) != source.pixel(sourceX + column, sourceY + row))
                return "pixel (" + std::to_string(x + column) + ", " + std::to_string(y + row) + ") does not come from (" +
                       std::to_string(sourceX + column) + ", " + std::to_string(sourceY + row) + ")";
    return {};
}

} // namespace fake
