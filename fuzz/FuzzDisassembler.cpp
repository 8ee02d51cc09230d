// The disassembler on arbitrary memory: a page of 64 instructions from an arbitrary address, in
// any radix. Input: byte 0 the radix, bytes 1-2 the start address, byte 3 the RAM size in units of
// 1 KiB, the rest the memory from 0x0000 (the ROM image and the RAM).
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "core/Def.h"
#include "debugger/Numbers.h"
#include "debugger/Pdp11dis.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 4)
        return 0;
    ClearMachine();
    SetRadix(8 + data[0] % 9);
    uint16_t address = uint16_t(data[1] | (data[2] << 8));
    SetRamSize(uint16_t(std::clamp<unsigned>(data[3] * 0x400u, MinRamSize, MaxRamSize)));
    std::memcpy(Memory, data + 4, std::min<size_t>(size - 4, MemorySize));

    for (int i = 0; i < 64; ++i) {
        const DisassembledInstruction instruction = DisassembleInstruction(address);
        // One instruction takes one to three words, the address wrapping at 0x10000.
        const uint16_t taken = uint16_t(EffectiveAddress - address);
        if (taken != 2 && taken != 4 && taken != 6)
            std::abort();
        if (instruction.Mnemonic.empty())
            std::abort();
        address = EffectiveAddress;
    }
    return 0;
}
