// The debugger's line assembler on arbitrary text, at an arbitrary address and in any radix.
// Input: byte 0 the radix (8..16), bytes 1-2 the address, the rest the line.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/Def.h"
#include "debugger/Numbers.h"
#include "debugger/Pdp11dis.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 3)
        return 0;
    ClearMachine();
    SetRadix(8 + data[0] % 9);
    const uint16_t address = uint16_t(data[1] | (data[2] << 8));
    EffectiveAddress = address;
    AsmLine.assign(reinterpret_cast<const char*>(data + 3), size - 3);
    const AsmError error = AssembleLine();

    // An error leaves no words and a position on the line (one past its end at most); success
    // gives up to three words (none for a blank line) and position 0. Nothing is written to memory.
    const int length = int(std::min<size_t>(AsmLine.size(), AsmLineMax));
    if (error == AsmError::None) {
        if (AsmPos != 0 || AsmWordCount < 0 || AsmWordCount > 3)
            std::abort();
    } else if (AsmWordCount != 0 || AsmPos < 1 || AsmPos > length + 1) {
        std::abort();
    }
    for (uint32_t i = 0; i < MemorySize; ++i)
        if (Memory[i] != 0)
            std::abort();
    return 0;
}
