/*
 * Converts the browser's RGBA bytes to opaque 32-bit pictures, lets Lcd and Watch do the drawing,
 * and turns the LCD and watch buffers back into RGBA bytes for the page. Show builds the buffers
 * and both drawers, and the refresh and watch calls then convert a buffer again only when its
 * drawer reports a change.
 */
#include "PageDisplay.h"

#include "frontpanel/PictureCopy.h"
#include "frontpanel/PictureFiles.h"

#include <cstring>

namespace {

constexpr QRgb White = 0xFFFFFFFF;

QImage FromRgba(const uint8_t* rgba, int width, int height)
{
    // Missing or empty input gives a null picture, which callers detect with isNull().
    if (!rgba || width <= 0 || height <= 0)
        return {};
    QImage picture(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        // Widening to size_t before multiplying keeps the byte offset from overflowing int.
        const uint8_t* from = rgba + size_t(y) * size_t(width) * 4;
        // Source alpha is dropped: bytes 12 34 56 80 (hex) become 0xFF123456.
        for (int x = 0; x < width; ++x, from += 4)
            line[x] = 0xFF000000u | (QRgb(from[0]) << 16) | (QRgb(from[1]) << 8) | from[2];
    }
    return picture;
}

QImage WhitePicture(int width, int height)
{
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(White);
    return picture;
}

void ToRgba(const QImage& picture, std::vector<uint8_t>& rgba)
{
    rgba.resize(size_t(picture.width()) * size_t(picture.height()) * 4);
    uint8_t* to = rgba.data();
    for (int y = 0; y < picture.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        for (int x = 0; x < picture.width(); ++x, to += 4) {
            // The cast keeps the low 8 bits: 0xFF123456 >> 16 is 0xFF12, stored as 0x12.
            to[0] = uint8_t(line[x] >> 16);
            to[1] = uint8_t(line[x] >> 8);
            to[2] = uint8_t(line[x]);
            to[3] = 0xFF;
        }
    }
}

} // namespace

PageDisplay::PageDisplay()
{
    pictures.GlyphSheet = WhitePicture(GlyphSheetWidth, GlyphSheetHeight);
    Show();
}

// Only stores the face; the buffers take it up at the next Show or Blank.
void PageDisplay::SetFace(const uint8_t* rgba, int width, int height) { face = FromRgba(rgba, width, height); }

void PageDisplay::SetGlyphSheet(const uint8_t* rgba, int width, int height)
{
    pictures.GlyphSheet = FromRgba(rgba, width, height);
    if (pictures.GlyphSheet.isNull())
        pictures.GlyphSheet = WhitePicture(GlyphSheetWidth, GlyphSheetHeight);
}

void PageDisplay::Show()
{
    // White comes first, so without a face these defaults remain.
    pictures.LcdBuffer = WhitePicture(LcdWidth, LcdHeight);
    pictures.IndicatorStrip = WhitePicture(LcdWidth, IndicatorStripHeight);
    pictures.WatchBuffer = WhitePicture(WatchWidth, WatchHeight);
    pictures.LcdBackground = White;
    if (!face.isNull()) {
        CopyRect(pictures.IndicatorStrip, 0, 0, face, LcdX, LcdY, LcdWidth, IndicatorStripHeight, White);
        CopyRect(pictures.WatchBuffer, 0, 0, face, WatchX, WatchY, WatchWidth, WatchHeight, White);
        // A face too small to contain the sample point leaves the background white.
        if (face.valid(LcdBackgroundX, LcdBackgroundY))
            pictures.LcdBackground = face.pixel(LcdBackgroundX, LcdBackgroundY) | 0xFF000000u;
    }
    lcd = std::make_unique<Lcd>(pictures);
    watch = std::make_unique<Watch>(pictures);
    lcd->ResetForShow();
    CopyLcd();
    CopyWatch();
}

void PageDisplay::Blank()
{
    FillRect(pictures.LcdBuffer, 0, 0, LcdWidth, LcdHeight, pictures.LcdBackground);
    if (!face.isNull())
        CopyRect(pictures.WatchBuffer, 0, 0, face, WatchX, WatchY, WatchWidth, WatchHeight, White);
    CopyLcd();
    CopyWatch();
}

bool PageDisplay::RefreshLcd()
{
    if (!lcd->RefreshStep())
        return false;
    CopyLcd();
    return true;
}

// Copies nothing, so lcdRgba stays as it was until a later CopyLcd.
void PageDisplay::CursorStep() { lcd->CursorStep(); }

bool PageDisplay::UpdateWatch(int32_t watchMode, const ClockReading& now)
{
    // When nothing changed, watchRgba still matches the buffer and the conversion is skipped.
    if (!watch->UpdateWatch(watchMode, now))
        return false;
    CopyWatch();
    return true;
}

void PageDisplay::CopyLcd() { ToRgba(pictures.LcdBuffer, lcdRgba); }

void PageDisplay::CopyWatch() { ToRgba(pictures.WatchBuffer, watchRgba); }
