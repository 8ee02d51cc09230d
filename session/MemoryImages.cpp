#include "MemoryImages.h"

#include "core/Def.h"
#include "fileio/SaveFile.h"
#include "host/Warning.h"

#include <QFile>
#include <QFileInfo>
#include <cstring>

namespace {

const QString RomImageName = QStringLiteral("rom.bin");
const QString RamImageName = QStringLiteral("ram.bin");

// Reads up to size bytes of fileName into Memory at address; false when the file could not be
// opened or read, which leaves that area zero.
bool ReadImage(const QString& fileName, uint16_t address, qint64 size)
{
    QFile file(fileName);
    if (file.open(QIODevice::ReadOnly)) {
        qint64 total = 0;
        while (total < size) {
            const qint64 got = file.read(reinterpret_cast<char*>(Memory + address + total), size - total);
            if (got < 0)
                break;
            if (got == 0)
                return true; // a shorter file leaves the rest zero
            total += got;
        }
        if (total == size)
            return true;
    }
    std::memset(Memory + address, 0, size_t(size));
    return false;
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

bool SaveRamImage()
{
    // The RAM goes over the first RamSize bytes only: a longer file holds the RAM of a larger
    // RamSize, which a smaller one must not cut off.
    const std::string_view ram(reinterpret_cast<const char*>(Memory + RomEnd), RamSize);
    if (SaveFileHead(RamImageName.toStdString(), ram).empty())
        return true;
    ShowWarning(QStringLiteral("Failed to save the file ") + RamImageName);
    return false;
}
