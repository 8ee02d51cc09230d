// The settings file on arbitrary contents: whatever "pv27.ini" holds, reading it gives numbers, and
// the RAM size limited as at start-up lies in 2048..49152 and is a multiple of 16.
#include <cstdint>
#include <cstdlib>

#include "FuzzFolder.h"
#include "core/Def.h"
#include "session/Settings.h"
#include "host/IniFile.h"
#include "host/Warning.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    EnterFuzzFolder();
    SetWarningFunction([](const QString&) { std::abort(); }); // reading settings never warns
    WriteFile("pv27.ini", data, size);
    ReadSettings();
    const uint16_t ramSize = LimitRamSize(RamSize);
    if (ramSize < MinRamSize || ramSize > MaxRamSize || ramSize % 16 != 0)
        std::abort();
    // The value parser alone, on the same bytes taken as one value.
    IniTextToInteger(QString::fromLatin1(reinterpret_cast<const char*>(data), qsizetype(size)), 7);
    return 0;
}
