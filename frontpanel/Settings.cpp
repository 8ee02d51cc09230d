/*
 * Reads the start-up settings from the current folder's INI file into the program's globals and
 * brings a RAM size into range.
 */
#include "Settings.h"

#include "core/Def.h"
#include "host/IniFile.h"

#include <QDir>

QString SettingsFilePath() { return QDir::current().absoluteFilePath(QStringLiteral("pv27.ini")); }

void ReadSettings()
{
    const QString file = SettingsFilePath();
    const QString section = QStringLiteral("Settings");
    CpuSpeed = ReadIniInteger(file, section, QStringLiteral("CpuSpeed"), 1000);
    RamSize = uint16_t(ReadIniInteger(file, section, QStringLiteral("RamSize"), 2048));
    WatchMode = ReadIniInteger(file, section, QStringLiteral("WatchMode"), 0);
}

uint16_t LimitRamSize(uint16_t ramSize)
{
    if (ramSize < MinRamSize)
        ramSize = MinRamSize;
    if (ramSize > MaxRamSize)
        ramSize = MaxRamSize;
    // 2049 becomes 2064, while 2048 stays. Limiting first keeps the sum within 16 bits.
    return uint16_t((ramSize + 15) & 0xFFF0);
}
