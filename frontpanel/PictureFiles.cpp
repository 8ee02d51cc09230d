#include "PictureFiles.h"

#include "PictureCopy.h"
#include "host/BitmapFile.h"
#include "host/Warning.h"
#include "keypad/KeyAreas.h"

#include <QFileInfo>
#include <algorithm>

namespace {

constexpr QRgb White = 0xFFFFFFFF;

QImage Blank(int width, int height)
{
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(White);
    return picture;
}

// The project's own pictures, built into the program, where they are linked in.
const QString BuiltInPictures = QStringLiteral(":/pv27/");

// Loads fileName into picture when it exists, reads as a whole bitmap and is at least needed large.
// Otherwise warns, and takes the built-in picture of that name: a window without its face would be
// blank, its OFF key nowhere to be seen. False when neither could be loaded. A FIFO or a device is
// never waited on, and a reason the user can act on (what the file is instead, the size it needs)
// goes on a second line of the warning.
bool LoadPictureFile(const QString& fileName, QImage& picture, QSize needed)
{
    QString reason;
    if (QFileInfo::exists(fileName)) {
        QImage loaded;
        if (!LoadBitmapFile(fileName, loaded, &reason)) {
            if (QFileInfo(fileName).isDir())
                reason.clear(); // as any file that reads as no picture
        } else if (loaded.width() < needed.width() || loaded.height() < needed.height()) {
            reason = QStringLiteral("It is %1 x %2 pixels; the window needs at least %3 x %4.")
                         .arg(loaded.width())
                         .arg(loaded.height())
                         .arg(needed.width())
                         .arg(needed.height());
        } else {
            picture = std::move(loaded);
            return true;
        }
    }
    ShowWarning(QStringLiteral("Failed to load the file ") + fileName + (reason.isEmpty() ? QString() : QLatin1Char('\n') + reason));
    return LoadBitmapFile(BuiltInPictures + fileName, picture);
}

} // namespace

void CreatePictures(FacePictures& pictures)
{
    pictures.GlyphScratch = QImage();
    pictures.FaceBuffer = Blank(FaceBufferWidth, FaceHeight);
    pictures.LcdBuffer = Blank(LcdWidth, LcdHeight);
    pictures.IndicatorStrip = Blank(LcdWidth, IndicatorStripHeight);
    pictures.WatchBuffer = Blank(WatchWidth, WatchHeight);
    pictures.GlyphSheet = Blank(GlyphSheetWidth, GlyphSheetHeight);
    pictures.LcdBackground = White;
}

QSize FaceSizeNeeded()
{
    int width = std::max({LcdX + LcdWidth, WatchX + WatchWidth, LcdBackgroundX + 1});
    int height = std::max({LcdY + LcdHeight, WatchY + WatchHeight, LcdBackgroundY + 1});
    for (int32_t key = 1; key <= FaceKeyCount; ++key) {
        const KeyRectangle area = KeyRectangleOf(key);
        width = std::max(width, area.X + area.Width);
        height = std::max(height, area.Y + area.Height);
    }
    return {width, height};
}

bool LoadPictures(FacePictures& pictures)
{
    LoadPictureFile(QStringLiteral("digits.bmp"), pictures.GlyphSheet, QSize(GlyphSheetWidth, GlyphSheetHeight));
    if (!LoadPictureFile(QStringLiteral("face.bmp"), pictures.FaceBuffer, FaceSizeNeeded())) {
        pictures.LcdBackground = White;
        return false;
    }
    const QImage& face = pictures.FaceBuffer;
    CopyRect(pictures.IndicatorStrip, 0, 0, face, LcdX, LcdY, LcdWidth, IndicatorStripHeight, White);
    CopyRect(pictures.WatchBuffer, 0, 0, face, WatchX, WatchY, WatchWidth, WatchHeight, White);
    // A face picture too small to hold the pixel keeps the background of a missing face.
    pictures.LcdBackground = face.valid(LcdBackgroundX, LcdBackgroundY) ? face.pixel(LcdBackgroundX, LcdBackgroundY) | 0xFF000000u : White;
    return true;
}
