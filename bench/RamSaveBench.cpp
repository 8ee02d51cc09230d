// One background save of ram.bin at the largest RAM (48 KiB): the whole image to a temporary file,
// synced and renamed over the old one (SaveFileHead), as the window does soon after the RAM changed.
#include "core/Def.h"
#include "session/MemoryImages.h"

#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

void RamSave48KiB(benchmark::State& state)
{
    QTemporaryDir folder;
    const QString previous = QDir::currentPath();
    QDir::setCurrent(folder.path());
    ClearMachine();
    SetRamSize(MaxRamSize);
    for (uint32_t i = 0; i < MaxRamSize; ++i)
        Memory[RomEnd + i] = uint8_t(i * 7);
    for (auto _ : state) {
        ++Memory[RomEnd];
        if (!WriteRamImage().empty())
            state.SkipWithError("ram.bin could not be written");
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * MaxRamSize);
    QDir::setCurrent(previous);
    ClearMachine();
}
BENCHMARK(RamSave48KiB)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
