// The memory images and the picture files on arbitrary contents. Input: byte 0 picks the file
// (0 rom.bin, 1 ram.bin, 2 face.bmp, 3 digits.bmp), byte 1 the RAM size in KiB, the rest is the
// file. An image fills at most its own area of memory; a picture loads or is refused with a warning,
// and the pictures keep the sizes the front panel's drawing relies on where it needs them.
#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "FuzzFolder.h"
#include "core/Def.h"
#include "session/MemoryImages.h"
#include "frontpanel/PictureFiles.h"
#include "host/Warning.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    EnterFuzzFolder();
    SetWarningFunction([](const QString&) {});
    static const char* const Names[] = {"rom.bin", "ram.bin", "face.bmp", "digits.bmp"};
    for (const char* name : Names)
        RemoveFile(name);
    const int which = data[0] % 4;
    WriteFile(Names[which], data + 2, size - 2);

    ClearMachine();
    SetRamSize(uint16_t(std::clamp<unsigned>(data[1] * 0x400u, MinRamSize, MaxRamSize)));
    if (which < 2) {
        LoadMemoryImages();
        for (uint32_t a = RomEnd + RamSize; a < MemorySize + 2; ++a)
            if (Memory[a] != 0)
                std::abort();
        return 0;
    }
    FacePictures pictures;
    CreatePictures(pictures);
    LoadPictures(pictures);
    if (pictures.LcdBuffer.width() != LcdWidth || pictures.IndicatorStrip.height() != IndicatorStripHeight)
        std::abort();
    return 0;
}
