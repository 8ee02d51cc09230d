#include "PictureFiles.h"

#include "PictureCopy.h"
#include "host/BitmapFile.h"
#include "host/Warning.h"

#include <QFileInfo>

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

// Loads fileName into picture when it exists and reads as a whole bitmap. Otherwise warns, and
// takes the built-in picture of that name: a window without its face would be blank, its OFF key
// nowhere to be seen. False when neither could be loaded.
bool LoadPictureFile(const QString& fileName, QImage& picture)
{
    if (QFileInfo::exists(fileName) && LoadBitmapFile(fileName, picture))
        return true;
    ShowWarning(QStringLiteral("Failed to load the file ") + fileName);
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

bool LoadPictures(FacePictures& pictures)
{
    LoadPictureFile(QStringLiteral("digits.bmp"), pictures.GlyphSheet);
    if (!LoadPictureFile(QStringLiteral("face.bmp"), pictures.FaceBuffer)) {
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
