// Reading integers from an ini file. The file is only ever read, never written.
#pragma once

#include <QString>
#include <cstdint>

// The integer under key in section of the file fileName, or defaultValue when the file, the section
// or the key is missing or the value is not a whole number in the signed 32-bit range. Section and
// key names are compared without regard to case; the first match counts. A FIFO or a device is not
// read (its open never waits): it gives defaultValue, as a missing file does.
int32_t ReadIniInteger(const QString& fileName, const QString& section, const QString& key, int32_t defaultValue);

// The value text as a signed 32-bit integer: optional spaces, an optional sign, then decimal digits
// or hexadecimal ones after "0x" or "$"; anything else gives defaultValue.
int32_t IniTextToInteger(const QString& text, int32_t defaultValue);
