// make-pictures: draws face.bmp and digits.bmp, the two pictures the emulator loads from its
// working folder, into the folder given on the command line.
//   make-pictures [--png] <folder>   also writes face.png and digits.png (the web page serves those)
//   make-pictures --icons <folder>   writes the desktop icon as pv27-SIZE.png in the usual sizes
//   make-pictures --key-table        prints the key legend and indicator tables as Markdown
#include "KeyLegends.h"
#include "Pictures.h"

#include <QDir>
#include <QFontDatabase>
#include <QGuiApplication>
#include <cstdio>
#include <cstring>

namespace {

constexpr const char* FontFolder = "/usr/share/fonts/truetype/dejavu/";

// The legends are set in DejaVu Sans. Without a font configuration the offscreen platform may not
// know it, so it is loaded from the file when the family is missing.
void EnsureLegendFont()
{
    if (QFontDatabase::families().contains(QStringLiteral("DejaVu Sans")))
        return;
    for (const char* file : {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "DejaVuSans-Oblique.ttf",
                             "DejaVuSans-BoldOblique.ttf"})
        QFontDatabase::addApplicationFont(QString::fromLatin1(FontFolder) + QString::fromLatin1(file));
    if (!QFontDatabase::families().contains(QStringLiteral("DejaVu Sans")))
        std::fprintf(stderr, "make-pictures: DejaVu Sans not found (package fonts-dejavu-core); "
                             "the legends fall back to another font\n");
}

bool Save(const QImage& image, const QDir& folder, const QString& name, const char* format)
{
    const QString path = folder.filePath(name);
    // PNG at its strongest compression (quality 0): the web page serves these.
    if (image.save(path, format, std::strcmp(format, "PNG") == 0 ? 0 : -1))
        return true;
    std::fprintf(stderr, "make-pictures: cannot write %s\n", qPrintable(path));
    return false;
}

int Usage()
{
    std::fprintf(stderr, "usage: make-pictures [--png] <output folder>\n"
                         "       make-pictures --icons <output folder>\n"
                         "       make-pictures --key-table\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    // Drawing needs no screen; this keeps the tool working on a build machine without one.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);

    bool png = false;
    bool icons = false;
    QString folderName;
    for (int i = 1; i < argc; ++i) {
        const QString argument = QString::fromLocal8Bit(argv[i]);
        if (argument == QLatin1String("--key-table")) {
            std::fputs(KeyLegends::KeyTableMarkdown().c_str(), stdout);
            std::fputs("\n", stdout);
            std::fputs(KeyLegends::IndicatorTableMarkdown().c_str(), stdout);
            return 0;
        }
        if (argument == QLatin1String("--png"))
            png = true;
        else if (argument == QLatin1String("--icons"))
            icons = true;
        else if (argument.startsWith(QLatin1Char('-')) || !folderName.isEmpty())
            return Usage();
        else
            folderName = argument;
    }
    if (folderName.isEmpty())
        return Usage();

    QDir folder(folderName);
    if (!folder.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "make-pictures: cannot create %s\n", qPrintable(folderName));
        return 1;
    }
    EnsureLegendFont();
    const QImage digits = MakeDigitSheet();
    const QImage face = MakeFace(digits);
    if (icons) {
        for (int size : IconSizes)
            if (!Save(MakeIcon(face, size), folder, QStringLiteral("pv27-%1.png").arg(size), "PNG"))
                return 1;
        return 0;
    }
    bool ok = Save(digits, folder, QStringLiteral("digits.bmp"), "BMP") &&
              Save(face, folder, QStringLiteral("face.bmp"), "BMP");
    if (ok && png)
        ok = Save(digits, folder, QStringLiteral("digits.png"), "PNG") &&
             Save(face, folder, QStringLiteral("face.png"), "PNG");
    return ok ? 0 : 1;
}
