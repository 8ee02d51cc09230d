/*
 * Records changing pictures and writes them as one looping GIF. Start opens a recording, AddFrame
 * stores a picture with its start time when it differs from the last, and Finish turns the start
 * times into delays, encodes everything in memory and hands the bytes to SaveFile. An encoding
 * failure therefore never reaches the target file. Times are milliseconds, while the delays given
 * to EncodeGif are hundredths of a second.
 */
#include "GifRecorder.h"

#include "fileio/SaveFile.h"

#include <QFile>
#include <QFileInfo>
#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <unordered_map>

namespace {

// The library's write callback: UserData is the QByteArray given to EGifOpen, and returning less
// than length would count as a write error.
int AppendToBuffer(GifFileType* gif, const GifByteType* bytes, int length)
{
    static_cast<QByteArray*>(gif->UserData)->append(reinterpret_cast<const char*>(bytes), length);
    return length;
}

// Squared distance is enough, as results are only compared; its maximum, 3 * 255 * 255 = 195075,
// fits an int.
int Distance(QRgb a, QRgb b)
{
    const int r = qRed(a) - qRed(b), g = qGreen(a) - qGreen(b), bl = qBlue(a) - qBlue(b);
    return r * r + g * g + bl * bl;
}

// The 256 colours used most, in the order of their use; an LCD has far fewer, so they are exact.
std::vector<QRgb> Palette(const std::vector<QImage>& frames)
{
    std::unordered_map<QRgb, int64_t> counts;
    for (const QImage& frame : frames)
        for (int y = 0; y < frame.height(); ++y) {
            const QRgb* line = reinterpret_cast<const QRgb*>(frame.constScanLine(y));
            // Forcing the alpha byte to opaque keeps one colour from being counted twice;
            // indexOf's callers do the same so that their lookups match.
            for (int x = 0; x < frame.width(); ++x)
                ++counts[line[x] | 0xFF000000u];
        }
    std::vector<std::pair<QRgb, int64_t>> sorted(counts.begin(), counts.end());
    std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) {
        // Equal counts are ordered by colour value, so the result does not depend on the hash
        // map's iteration order.
        return a.second != b.second ? a.second > b.second : a.first < b.first;
    });
    std::vector<QRgb> palette;
    for (size_t n = 0; n < sorted.size() && n < 256; ++n)
        palette.push_back(sorted[n].first);
    // The smallest GIF colour table has two entries, so a single-colour recording is padded with
    // black.
    while (palette.size() < 2)
        palette.push_back(0xFF000000u);
    return palette;
}

} // namespace

// Returns an empty array for no frames, for unequal list lengths and for any failure of the
// library, never a partial GIF.
QByteArray EncodeGif(const std::vector<QImage>& frames, const std::vector<int>& delays)
{
    if (frames.empty() || frames.size() != delays.size())
        return {};
    std::vector<QImage> pictures;
    for (const QImage& frame : frames)
        pictures.push_back(frame.convertToFormat(QImage::Format_RGB32));
    const std::vector<QRgb> palette = Palette(pictures);
    std::unordered_map<QRgb, uint8_t> index;
    for (size_t n = 0; n < palette.size(); ++n)
        index[palette[n]] = uint8_t(n);
    const auto indexOf = [&](QRgb colour) {
        if (const auto found = index.find(colour); found != index.end())
            return found->second;
        // Reached only by colours missing from the palette. On a tie the lower index wins, which
        // is the more used colour.
        size_t best = 0;
        for (size_t n = 1; n < palette.size(); ++n)
            if (Distance(palette[n], colour) < Distance(palette[best], colour))
                best = n;
        // Remembering the answer means the palette is searched once per missing colour, not once
        // per pixel.
        index[colour] = uint8_t(best);
        return uint8_t(best);
    };

    // Finds the smallest power of two that holds the palette: 5 colours give 3 bits and a table of
    // 8, 256 give 8 bits.
    int bits = 1;
    while ((1 << bits) < int(palette.size()))
        ++bits;
    QByteArray bytes;
    int error = 0;
    GifFileType* gif = EGifOpen(&bytes, AppendToBuffer, &error);
    if (!gif)
        return {};
    ColorMapObject* map = GifMakeMapObject(1 << bits, nullptr);
    for (int n = 0; n < (1 << bits); ++n) {
        const QRgb colour = n < int(palette.size()) ? palette[n] : palette[0];
        map->Colors[n] = GifColorType{GifByteType(qRed(colour)), GifByteType(qGreen(colour)), GifByteType(qBlue(colour))};
    }
    const int width = pictures[0].width(), height = pictures[0].height();
    // The looping and delay extensions need the newer GIF version, and it must be set before the
    // screen descriptor writes the header.
    EGifSetGifVersion(gif, true);
    bool ok = EGifPutScreenDesc(gif, width, height, bits, 0, map) == GIF_OK;
    // The library has made its own copy of the map by now.
    GifFreeMapObject(map);
    // Played in a loop, as a picture of a device's behaviour is looked at.
    const GifByteType netscape[] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
    const GifByteType loop[] = {1, 0, 0};
    ok = ok && EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
         EGifPutExtensionBlock(gif, sizeof netscape, netscape) == GIF_OK &&
         EGifPutExtensionBlock(gif, sizeof loop, loop) == GIF_OK && EGifPutExtensionTrailer(gif) == GIF_OK;
    std::vector<GifPixelType> line(size_t(std::max(width, 1)));
    for (size_t f = 0; ok && f < pictures.size(); ++f) {
        GraphicsControlBlock control{};
        control.DisposalMode = DISPOSE_DO_NOT;
        // Many viewers replace delays of 0 or 1 with a much longer one, and the field has 16 bits.
        // A delay of 1 thus plays as 2.
        control.DelayTime = std::clamp(delays[f], 2, 65535);
        control.TransparentColor = NO_TRANSPARENT_COLOR;
        GifByteType extension[4];
        const size_t length = EGifGCBToExtension(&control, extension);
        ok = EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, int(length), extension) == GIF_OK &&
             EGifPutImageDesc(gif, 0, 0, width, height, false, nullptr) == GIF_OK;
        // Larger frames are cut; smaller ones are filled up with zero pixels, which become opaque
        // black below.
        const QImage picture = pictures[f].copy(0, 0, width, height); // every frame the first one's size
        for (int y = 0; ok && y < height; ++y) {
            const QRgb* pixels = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
            for (int x = 0; x < width; ++x)
                line[size_t(x)] = indexOf(pixels[x] | 0xFF000000u);
            ok = EGifPutLine(gif, line.data(), width) == GIF_OK;
        }
    }
    // Runs after a failure too, because it releases gif; it also writes the end of the file, so
    // its own result counts.
    if (EGifCloseFile(gif, &error) != GIF_OK)
        ok = false;
    return ok ? bytes : QByteArray();
}

void TGifRecorder::Start(const QString& target)
{
    frames.clear();
    file = target;
    active = true;
}

bool TGifRecorder::AddFrame(const QImage& picture, int64_t now)
{
    if (!active)
        return false;
    // An unchanged picture adds nothing and simply lets the last frame last longer.
    if (frames.empty() || frames.back().Picture != picture)
        frames.push_back({picture.copy(), now});
    // False tells the caller that a limit is reached, but the picture just given is kept and
    // recording stays active until Finish.
    return int(frames.size()) < MaxFrames && now - frames.front().Start < MaxMilliseconds;
}

QString TGifRecorder::Finish(int64_t now)
{
    active = false;
    std::vector<QImage> pictures;
    std::vector<int> delays;
    for (size_t n = 0; n < frames.size(); ++n) {
        // A frame lasts until the next begins, the last one until now but at least 10 ms. Rounding
        // the times rather than the differences avoids drift: starts 0, 34, 68 and end 102 give 3,
        // 4 and 3, together 10, where rounding each 34 alone would give 9.
        const int64_t end = n + 1 < frames.size() ? frames[n + 1].Start : std::max(now, frames[n].Start + 10);
        pictures.push_back(frames[n].Picture);
        // Hundredths of a second, rounded so that the delays add up to the whole time.
        delays.push_back(int((end + 5) / 10 - (frames[n].Start + 5) / 10));
    }
    // The frames are gone whether or not saving succeeds, so a failed Finish cannot be repeated.
    frames.clear();
    const QByteArray bytes = EncodeGif(pictures, delays);
    const QString name = QFileInfo(file).fileName();
    // Also the outcome when no frame was ever added.
    if (bytes.isEmpty())
        return QStringLiteral("Failed to save the file ") + name;
    const std::string error = SaveFile(QFile::encodeName(file).toStdString(), std::string_view(bytes.constData(), size_t(bytes.size())));
    if (!error.empty())
        return QStringLiteral("Failed to save the file ") + name + QStringLiteral(": ") + QString::fromStdString(error);
    return {};
}
