/*
 * Judges a drawn picture by its golden one in a fixed order: refuse an empty drawing, clear old
 * results, compare, then pass, write or report. The two-argument call only supplies the build's
 * folders and the environment switch; the three-argument one does the work. DifferencePicture
 * serves it twice, since its count helps decide the verdict and its picture is saved with a
 * failure. Nothing is kept between calls but the files, which go by name, so two comparisons under
 * one name share their results.
 */
#include "GoldenImage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtGlobal>
#include <algorithm>
#include <cstdio>

namespace {

// Eight digits with alpha first, so qRgb(80, 90, 200) reads #ff505ac8.
QString Hex(QRgb pixel) { return QStringLiteral("#%1").arg(pixel, 8, 16, QLatin1Char('0')); }

} // namespace

QImage DifferencePicture(const QImage& golden, const QImage& drawn, qsizetype* differing)
{
    // The larger of each dimension, so that pixels only one picture has get a place too: 3 x 2
    // against 4 x 2 gives 4 x 2, with the last column red.
    const int width = std::max(golden.width(), drawn.width());
    const int height = std::max(golden.height(), drawn.height());
    QImage difference(width, height, QImage::Format_ARGB32);
    qsizetype count = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const bool inGolden = golden.valid(x, y);
            const bool inDrawn = drawn.valid(x, y);
            // The black only stands in where the drawing has no pixel; such a place goes to the
            // red branch below, so it never shows.
            const QRgb seen = inDrawn ? drawn.pixel(x, y) : qRgb(0, 0, 0);
            if (inGolden && inDrawn && golden.pixel(x, y) == seen) {
                // Keeps matching pixels between 160 and 223 (160 + 255 / 4), a pale grey that
                // can't be taken for the red.
                const int grey = 160 + qGray(seen) / 4;
                difference.setPixel(x, y, qRgb(grey, grey, grey));
            } else {
                difference.setPixel(x, y, qRgb(255, 0, 0));
                ++count;
            }
        }
    }
    if (differing)
        *differing = count;
    return difference;
}

::testing::AssertionResult MatchesGolden(const QImage& drawn, const QString& name)
{
    // The folders come from the build (tests/CMakeLists.txt), so that the test finds them however
    // it is started.
    return MatchesGolden(drawn, name,
                         {QStringLiteral(PV27_GOLDEN_DIR), QStringLiteral(PV27_GOLDEN_MISMATCH_DIR),
                          qEnvironmentVariable("PV27_WRITE_GOLDEN") == QLatin1String("1")});
}

::testing::AssertionResult MatchesGolden(const QImage& drawnPicture, const QString& name, const GoldenFolders& folders)
{
    const QImage drawn = drawnPicture.convertToFormat(QImage::Format_ARGB32);
    const QString goldenFile = folders.Golden + QLatin1Char('/') + name + QStringLiteral(".png");
    // A file that is missing or can't be read gives a null image, and the conversion keeps it
    // null; the checks below rely on that.
    const QImage golden = QImage(goldenFile).convertToFormat(QImage::Format_ARGB32);
    if (drawn.isNull())
        return ::testing::AssertionFailure() << name.toStdString() << ": nothing was drawn";

    const QString drawnFile = folders.Mismatch + QLatin1Char('/') + name + QStringLiteral(".png");
    const QString differenceFile = folders.Mismatch + QLatin1Char('/') + name + QStringLiteral(".diff.png");
    // What an earlier mismatch left would only mislead.
    QFile::remove(drawnFile);
    QFile::remove(differenceFile);

    qsizetype differing = 0;
    const QImage difference = golden.isNull() ? QImage() : DifferencePicture(golden, drawn, &differing);
    // The count is also 0 when there is no golden picture, so zero alone isn't a match.
    if (!golden.isNull() && golden.size() == drawn.size() && differing == 0)
        return ::testing::AssertionSuccess();

    // Reached only after the match check, so an unchanged golden file isn't rewritten.
    if (folders.Write) {
        if (!drawn.save(goldenFile, "PNG"))
            return ::testing::AssertionFailure() << "cannot write " << goldenFile.toStdString();
        std::printf("wrote the golden picture %s\n", qPrintable(goldenFile));
        return ::testing::AssertionSuccess();
    }

    QDir().mkpath(folders.Mismatch);
    drawn.save(drawnFile, "PNG");
    auto failure = ::testing::AssertionFailure();
    if (golden.isNull()) {
        failure << "no golden picture " << goldenFile.toStdString();
    } else {
        difference.save(differenceFile, "PNG");
        failure << name.toStdString() << ".png differs from its golden picture: ";
        if (golden.size() != drawn.size())
            failure << "drawn " << drawn.width() << " x " << drawn.height() << ", golden " << golden.width()
                    << " x " << golden.height() << "; ";
        failure << differing << " pixels differ";
        // Rows from the top, each from the left, over the drawn picture only: where a smaller
        // drawing agrees in all its pixels, the message gives sizes and count but no place.
        for (int y = 0; y < drawn.height(); ++y) {
            const int x = [&] {
                for (int x = 0; x < drawn.width(); ++x)
                    if (!golden.valid(x, y) || golden.pixel(x, y) != drawn.pixel(x, y))
                        return x;
                return -1;
            }();
            if (x >= 0) {
                failure << ", the first at (" << x << ", " << y << "): golden "
                        << (golden.valid(x, y) ? Hex(golden.pixel(x, y)).toStdString() : std::string("none"))
                        << ", drawn " << Hex(drawn.pixel(x, y)).toStdString();
                break;
            }
        }
        failure << ". The differences in red: " << differenceFile.toStdString();
    }
    failure << ". The drawn picture: " << drawnFile.toStdString()
            << ". If the change is meant, write the golden pictures again with PV27_WRITE_GOLDEN=1 "
               "(make golden; see CONTRIBUTING.md) and look at them before committing them.";
    return failure;
}
