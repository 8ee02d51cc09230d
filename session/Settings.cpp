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

int32_t ReadDebuggerRadix(const QString& file)
{
    return ReadIniInteger(file, QStringLiteral("Debugger"), QStringLiteral("Radix"), 16);
}
