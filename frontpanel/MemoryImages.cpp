#include "MemoryImages.h"

#include "core/Def.h"
#include "host/Warning.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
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

RamImageState LoadMemoryImages()
{
    if (!QFileInfo::exists(RomImageName) || !ReadImage(RomImageName, 0x0000, RomEnd))
        ShowWarning(QStringLiteral("Failed to load the file ") + RomImageName);
    if (!QFileInfo::exists(RamImageName))
        return RamImageState::Missing;
    if (ReadImage(RamImageName, RomEnd, RamSize))
        return RamImageState::Loaded;
    ShowWarning(QStringLiteral("Failed to load the file ") + RamImageName);
    return RamImageState::Unreadable;
}

bool SaveRamImage()
{
    // QSaveFile writes a temporary file beside "ram.bin" and renames it over the old one only on
    // commit, so a failed or interrupted save never leaves a half-written or empty image.
    QSaveFile file(RamImageName);
    const bool saved = file.open(QIODevice::WriteOnly) &&
                       file.write(reinterpret_cast<const char*>(Memory + RomEnd), RamSize) == RamSize && file.commit();
    if (!saved) {
        file.cancelWriting();
        ShowWarning(QStringLiteral("Failed to save the file ") + RamImageName);
    }
    return saved;
}
