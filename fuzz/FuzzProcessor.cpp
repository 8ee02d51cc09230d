// The processor on arbitrary memory, registers, PSW, latches and keys, for a bounded number of
// steps. Input: 16 bytes R0-PC, 2 PSW, 2 CPC, 2 CPS, 2 control register, 1 RAM size in KiB, 1 latch
// bits, 1 key index 1, 1 key index 2, 2 steps (at most 4096), then memory from 0x0000.
// However wild the program, the ROM image never changes and the step costs 1, 8 or 64 units.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "core/Cpu.h"

namespace {

constexpr size_t HeaderSize = 30;
uint8_t RomBefore[RomEnd];

uint16_t WordAt(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < HeaderSize)
        return 0;
    ClearMachine();
    for (unsigned n = 0; n < 8; ++n)
        RegisterCell(n).SetWord(WordAt(data + 2 * n));
    PSW = WordAt(data + 16);
    CPC = WordAt(data + 18);
    CPS = WordAt(data + 20);
    ControlRegister.SetWord(WordAt(data + 22));
    SetRamSize(uint16_t(std::clamp<unsigned>(data[24] * 0x400u, MinRamSize, MaxRamSize)));
    const uint8_t latches = data[25];
    WaitLatch = latches & 1;
    HaltRequest = latches & 2;
    StepLatch = latches & 4;
    ResetLatch = latches & 8;
    RttLatch = latches & 16;
    // Indices outside the key table too: the port must read them as no key.
    KeyIndex1 = int8_t(data[26]);
    KeyIndex2 = data[27];
    const unsigned steps = WordAt(data + 28) % 4097;
    std::memcpy(Memory, data + HeaderSize, std::min<size_t>(size - HeaderSize, MemorySize));
    std::memcpy(RomBefore, Memory, RomEnd);

    for (unsigned i = 0; i < steps; ++i) {
        const int32_t cost = CpuStep();
        if (cost != 1 && cost != 8 && cost != 64)
            std::abort();
    }
    if (std::memcmp(RomBefore, Memory, RomEnd) != 0)
        std::abort();
    return 0;
}
