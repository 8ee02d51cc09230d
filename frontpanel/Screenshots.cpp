/*
 * Builds the LCD picture with its margin, encodes pictures as PNG and picks file names for them.
 * SavePng hands the finished bytes to SaveFile and turns its error text into the warning to show.
 */
#include "Screenshots.h"

#include "fileio/SaveFile.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>

QImage LcdScreenshot(const QImage& lcd, int scale, QRgb background)
{
    // The margin is scaled along with the LCD: 257 x 60 at scale 2 gives (257 + 8) * 2 = 530 by
    // (60 + 8) * 2 = 136.
    QImage picture((lcd.width() + 2 * LcdMargin) * scale, (lcd.height() + 2 * LcdMargin) * scale,
                   QImage::Format_RGB32);
    picture.fill(background | 0xFF000000u);
    QPainter painter(&picture);
    painter.drawImage(LcdMargin * scale, LcdMargin * scale,
                      lcd.scaled(lcd.width() * scale, lcd.height() * scale, Qt::IgnoreAspectRatio, Qt::FastTransformation));
    return picture;
}

QString SavePng(const QString& file, const QImage& image)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    const std::string error =
        SaveFile(QFile::encodeName(file).toStdString(), std::string_view(png.constData(), size_t(png.size())));
    if (error.empty())
        return {};
    return QStringLiteral("Failed to save the file ") + QFileInfo(file).fileName() + QStringLiteral(": ") +
           QString::fromStdString(error);
}

QString NextNumberedFile(const QString& folder, const QString& prefix, const QString& suffix)
{
    if (!QDir().mkpath(folder))
        return {};
    const QDir dir(folder);
    for (int n = 1; n < 100000; ++n) {
        // Four digits are the least, not the limit: 7 gives 0007 and 12345 stays whole. With all
        // numbers up to 99999 taken, the result is empty.
        const QString name = prefix + QStringLiteral("%1").arg(n, 4, 10, QChar('0')) + suffix;
        if (!dir.exists(name))
            return dir.absoluteFilePath(name);
    }
    return {};
}

QString WithSuffix(const QString& name, const QString& suffix)
{
    // An empty name stays empty instead of turning into a bare suffix.
    return name.isEmpty() || name.endsWith(suffix, Qt::CaseInsensitive) ? name : name + suffix;
}
