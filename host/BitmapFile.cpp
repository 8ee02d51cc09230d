/*
 * Loads a bitmap only after comparing the file's length with what its headers call for.
 * LoadBitmapFile passes the first 54 bytes to BitmapFileSizeNeeded, and a result of 0 or one above
 * the real size ends the load. Only then does Qt decode the file from its start.
 */
#include "BitmapFile.h"

#include "RegularFile.h"

#include <QFile>
#include <QImageReader>

namespace {

// Little-endian; the cast to uint8_t stops bytes from 0x80 up from being sign-extended.
uint32_t Read16(const QByteArray& b, int at) { return uint8_t(b[at]) | uint8_t(b[at + 1]) << 8; }
uint32_t Read32(const QByteArray& b, int at) { return Read16(b, at) | Read16(b, at + 2) << 16; }

constexpr int FileHeaderSize = 14;
constexpr uint32_t CoreHeaderSize = 12; // the old header with 16-bit sizes
constexpr uint32_t InfoHeaderSize = 40;
constexpr uint32_t CompressionNone = 0, CompressionRle8 = 1, CompressionRle4 = 2, CompressionBitFields = 3;

} // namespace

qint64 BitmapFileSizeNeeded(const QByteArray& header)
{
    // 18 bytes reach just past the info header's size field, which decides how the rest is read.
    if (header.size() < FileHeaderSize + 4 || header[0] != 'B' || header[1] != 'M')
        return 0;
    const uint32_t pixelOffset = Read32(header, 10);
    const uint32_t infoSize = Read32(header, 14);
    int64_t width, height;
    uint32_t bitCount, compression = CompressionNone, imageSize = 0;
    if (infoSize == CoreHeaderSize && header.size() >= FileHeaderSize + 12) {
        width = Read16(header, 18);
        height = Read16(header, 20);
        bitCount = Read16(header, 24);
    } else if (infoSize >= InfoHeaderSize && header.size() >= FileHeaderSize + 40) {
        width = int32_t(Read32(header, 18));
        height = int32_t(Read32(header, 22));
        bitCount = Read16(header, 28);
        compression = Read32(header, 30);
        imageSize = Read32(header, 34);
    } else {
        return 0;
    }
    if (width <= 0 || height == 0 || bitCount == 0 || bitCount > 32 || pixelOffset < FileHeaderSize + infoSize)
        return 0;
    if (height < 0)
        height = -height; // rows stored top-down
    // Run-length data has no fixed row size, so the header's image size counts; when that is 0,
    // only two bytes beyond the offset are required.
    if (compression == CompressionRle8 || compression == CompressionRle4)
        return imageSize != 0 ? int64_t(pixelOffset) + imageSize : int64_t(pixelOffset) + 2;
    if (compression != CompressionNone && compression != CompressionBitFields)
        return 0;
    // Rows are padded to 4 bytes: 5 pixels of 24 bits are 120 bits, giving 16 bytes.
    const int64_t rowSize = (width * bitCount + 31) / 32 * 4;
    return int64_t(pixelOffset) + rowSize * height;
}

bool LoadBitmapFile(const QString& fileName, QImage& picture, QString* why)
{
    QFile file;
    if (QString reason = OpenRegularFile(file, fileName); !reason.isEmpty()) {
        if (why)
            *why = std::move(reason);
        return false;
    }
    const qint64 needed = BitmapFileSizeNeeded(file.read(FileHeaderSize + InfoHeaderSize));
    // Reading the header moved the position, so the reader needs the seek back to 0. A refusal
    // here leaves why unset.
    if (needed == 0 || file.size() < needed || !file.seek(0))
        return false;
    QImageReader reader(&file, "bmp");
    QImage loaded = reader.read();
    if (loaded.isNull())
        return false;
    // Assigned only after decoding succeeded, so a failure keeps the caller's picture.
    picture = loaded.convertToFormat(QImage::Format_RGB32);
    return true;
}
