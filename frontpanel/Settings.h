// The settings of "pv27.ini", section "Settings", read once at start-up; the file is never written.
#pragma once

#include <QString>
#include <cstdint>

// 0 time with seconds, 1 time with the month, 2 the date; any other value switches the watch off.
inline int32_t WatchMode = 0;

// The settings file, taken relative to the current folder (the debug window reads it too).
QString SettingsFilePath();

// Sets CpuSpeed, RamSize (the low 16 bits of the value read) and WatchMode from the settings file;
// a missing file, section or key, or a value that is no whole number, gives the key's default.
void ReadSettings();

// RamSize limited to 2048..49152 and rounded up to a multiple of 16, all in 16-bit arithmetic.
uint16_t LimitRamSize(uint16_t ramSize);
