// The memory bus's read and write decode, over addresses that visit every region of the map in
// proportions like a program's: mostly ROM and RAM, some display memory and I/O registers.
#include "core/Bus.h"

#include <benchmark/benchmark.h>

#include <array>

namespace {

std::array<uint16_t, 256> MixedAddresses()
{
    std::array<uint16_t, 256> addresses{};
    uint32_t x = 12345;
    for (uint16_t& a : addresses) {
        x = x * 1103515245 + 12345;
        const unsigned pick = (x >> 16) % 16;
        const uint16_t r = uint16_t(x >> 8);
        if (pick < 6)
            a = r & 0x1FFE; // ROM
        else if (pick < 12)
            a = uint16_t(0x2000 + (r & 0x07FE)); // RAM
        else if (pick < 13)
            a = uint16_t(0x0080 + (r & 0x7E)); // display memory
        else if (pick < 14)
            a = uint16_t(0x0100 + (r & 6)); // I/O registers
        else
            a = uint16_t(0x8000 | r); // above the RAM
    }
    return addresses;
}

void BusReadDecode(benchmark::State& state)
{
    ClearMachine();
    const auto addresses = MixedAddresses();
    for (auto _ : state) {
        unsigned sum = 0;
        for (uint16_t a : addresses) {
            EffectiveAddress = a;
            sum += ReadLocation().Word();
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * int64_t(addresses.size()));
}
BENCHMARK(BusReadDecode);

void BusWriteDecode(benchmark::State& state)
{
    ClearMachine();
    const auto addresses = MixedAddresses();
    uint16_t value = 0;
    for (auto _ : state) {
        for (uint16_t a : addresses) {
            EffectiveAddress = a;
            WriteLocation().SetWord(value++);
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * int64_t(addresses.size()));
}
BENCHMARK(BusWriteDecode);

} // namespace
