// pv27-run [--dir DIR] [--ticks N] [input...] [output...]: runs the firmware in DIR (the current
// folder by default) as the emulator would, without a window, and prints what the device shows.
#pragma once

#include <string>
#include <vector>

// Whether option starts a firmware run (main dispatches on the first option).
bool IsFirmwareOption(const std::string& option);

// arguments are all the options. Returns 0, 1 when an output could not be written, or 2 after a
// one-line message for a bad option or number or a missing folder or ROM image.
int RunFirmware(const std::vector<std::string>& arguments);

// The options' descriptions for the usage text.
extern const char* const FirmwareUsage;
