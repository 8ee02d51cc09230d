#include "MemoryImages.h"

#include "core/Def.h"
#include "fileio/ReadFile.h"
#include "fileio/SaveFile.h"
#include "host/Warning.h"

#include <QFile>
#include <QFileInfo>
#include <cstring>
#include <string>

namespace {

const QString RomImageName = QStringLiteral("rom.bin");
const QString RamImageName = QStringLiteral("ram.bin");

// Reads up to size bytes of fileName into Memory at address; false when the file could not be
// opened or read, or is no regular file (a FIFO is never waited on), which leaves that area zero.
bool ReadImage(const QString& fileName, uint16_t address, size_t size)
{
    std::memset(Memory + address, 0, size);
    const ReadResult read = ReadRegularFile(QFile::encodeName(fileName).toStdString(), size);
    if (read.Status != ReadStatus::Read)
        return false;
    std::memcpy(Memory + address, read.Bytes.data(), read.Bytes.size()); // a shorter file leaves the rest zero
    return true;
}

} // namespace

RamImageState LoadMemoryImages(bool readRam)
{
    if (!QFileInfo::exists(RomImageName) || !ReadImage(RomImageName, 0x0000, RomEnd))
        ShowWarning(QStringLiteral("Failed to load the file ") + RomImageName);
    if (!readRam) {
        std::memset(Memory + RomEnd, 0, RamSize);
        return RamImageState::NotRead;
    }
    if (!QFileInfo::exists(RamImageName))
        return RamImageState::Missing;
    if (ReadImage(RamImageName, RomEnd, RamSize))
        return RamImageState::Loaded;
    ShowWarning(QStringLiteral("Failed to load the file ") + RamImageName);
    return RamImageState::Unreadable;
}

std::string WriteRamImage()
{
    // The RAM goes over the first RamSize bytes only: a longer file holds the RAM of a larger
    // RamSize, which a smaller one must not cut off.
    const std::string_view ram(reinterpret_cast<const char*>(Memory + RomEnd), RamSize);
    return SaveFileHead(RamImageName.toStdString(), ram);
}

QString RamSaveWarning(const std::string& reason)
{
    QString text = QStringLiteral("Failed to save the file ") + RamImageName;
    if (!reason.empty())
        text += QLatin1Char('\n') + QString::fromStdString(reason);
    return text;
}

bool SaveRamImage()
{
    const std::string error = WriteRamImage();
    if (error.empty())
        return true;
    ShowWarning(RamSaveWarning(error));
    return false;
}
