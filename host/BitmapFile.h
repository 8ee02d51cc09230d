// Loading a .bmp picture file, refusing files that cannot be a whole picture.
#pragma once

#include <QImage>
#include <QString>

// Loads fileName into picture as QImage::Format_RGB32 (opaque). Returns false, leaving picture
// unchanged, when the file cannot be read, is no bitmap, or is shorter than its header says the
// pixels need: Qt would load a truncated bitmap with garbage rows instead of failing. A FIFO or a
// device is refused without waiting on it; why then says so ("It is a FIFO, not a regular file"),
// as it gives the system's reason for a file that cannot be opened.
bool LoadBitmapFile(const QString& fileName, QImage& picture, QString* why = nullptr);

// The number of bytes a bitmap file needs according to its headers, or 0 when header is no
// usable bitmap header. header holds at least the first 54 bytes of the file, or the whole file.
qint64 BitmapFileSizeNeeded(const QByteArray& header);
