// The settings of "pv27.ini": section "Settings", read once at start-up, and section "Debugger",
// read when the debug window is created. The file is never written.
#pragma once

#include "core/Def.h"

#include <QString>
#include <cstdint>

// 0 time with seconds, 1 time with the month, 2 the date; any other value switches the watch off.
inline int32_t WatchMode = 0;

// The settings file, taken relative to the current folder (the debug window reads it too).
QString SettingsFilePath();

// Sets CpuSpeed, RamSize (the low 16 bits of the value read, not yet limited: LimitRamSize in
// core/Def.h does that) and WatchMode from the settings file; a missing file, section or key, or a
// value that is no whole number, gives the key's default. A settings file that is a FIFO, a device
// or a folder is not read (its open never waits) and is warned about; the defaults are used.
void ReadSettings();

// The radix of the debug window's numbers under [Debugger] in file (16 when missing); the window
// limits it to 8..16 itself.
int32_t ReadDebuggerRadix(const QString& file = SettingsFilePath());
