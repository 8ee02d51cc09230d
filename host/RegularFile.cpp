/*
 * Resource names go straight to Qt; other names are opened as a descriptor first, which file then
 * takes over.
 */
#include "RegularFile.h"

#include "fileio/ReadFile.h"

#include <unistd.h>

QString OpenRegularFile(QFile& file, const QString& fileName)
{
    if (fileName.startsWith(u':')) {
        file.setFileName(fileName);
        return file.open(QIODevice::ReadOnly) ? QString() : file.errorString();
    }
    const OpenResult opened = OpenRegularFile(QFile::encodeName(fileName).toStdString());
    if (opened.Status != ReadStatus::Read)
        return QString::fromStdString(opened.Reason);
    // Once open, file closes the descriptor itself; after a failure it is still ours to close.
    if (!file.open(opened.Fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(opened.Fd);
        return file.errorString();
    }
    return {};
}
