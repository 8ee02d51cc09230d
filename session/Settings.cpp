/*
 * Fills the global settings from pv27.ini. The path is built from the current folder at each call,
 * so the run folder has to be entered first, and a later change of folder would lead to another
 * file.
 */
#include "Settings.h"

#include "core/Def.h"
#include "fileio/ReadFile.h"
#include "host/IniFile.h"
#include "host/Warning.h"

#include <QDir>
#include <QFile>

QString SettingsFilePath() { return QDir::current().absoluteFilePath(QStringLiteral("pv27.ini")); }

void ReadSettings()
{
    const QString file = SettingsFilePath();
    const QString section = QStringLiteral("Settings");
    // Its reads give the defaults without waiting on a FIFO; this says why the settings are not
    // the file's.
    if (const std::string reason = SpecialFileReason(QFile::encodeName(file).toStdString()); !reason.empty())
        ShowWarning(QStringLiteral("Failed to load the file pv27.ini\n") + QString::fromStdString(reason) +
                    QStringLiteral("; the default settings are used."));
    CpuSpeed = ReadIniInteger(file, section, QStringLiteral("CpuSpeed"), 1000);
    // The cast wraps before LimitRamSize sees the value: 65537 becomes 1, not the largest size.
    RamSize = uint16_t(ReadIniInteger(file, section, QStringLiteral("RamSize"), 2048));
    WatchMode = ReadIniInteger(file, section, QStringLiteral("WatchMode"), 0);
}

int32_t ReadDebuggerRadix(const QString& file)
{
    return ReadIniInteger(file, QStringLiteral("Debugger"), QStringLiteral("Radix"), 16);
}
