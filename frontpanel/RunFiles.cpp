#include "RunFiles.h"

#include "fileio/ReadFile.h"
#include "fileio/SaveFile.h"
#include "host/RegularFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// Larger than the ROM (8 KiB) and the largest RAM (56 KiB) by far.
constexpr qint64 MaxImageSize = 1024 * 1024;

} // namespace

QString ReplaceRunFile(const QString& source, const QString& name)
{
    const QString target = QDir::current().absoluteFilePath(name);
    if (QFileInfo(source).absoluteFilePath() == target)
        return {};
    // Neither file is waited on: a FIFO or a device on either side is refused before any byte moves.
    QFile bytes;
    if (const QString reason = OpenRegularFile(bytes, source); !reason.isEmpty())
        return QStringLiteral("Failed to load the file ") + name + QStringLiteral(": ") + reason;
    if (bytes.size() > MaxImageSize)
        return QStringLiteral("Failed to load the file ") + name;
    const QByteArray content = bytes.readAll();
    if (const std::string reason = SpecialFileReason(QFile::encodeName(target).toStdString()); !reason.empty())
        return QStringLiteral("Failed to save the file ") + name + QStringLiteral(": ") + QString::fromStdString(reason);
    if (QFile::exists(target)) {
        const QString backup = target + QStringLiteral(".bak");
        QFile::remove(backup);
        if (!QFile::copy(target, backup))
            return QStringLiteral("Failed to save the file ") + name + QStringLiteral(".bak");
    }
    if (const std::string error =
            SaveFile(QFile::encodeName(target).toStdString(), std::string_view(content.constData(), size_t(content.size())));
        !error.empty())
        return QStringLiteral("Failed to save the file ") + name + QStringLiteral(": ") + QString::fromStdString(error);
    return {};
}
