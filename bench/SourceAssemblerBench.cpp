// pv27-as on a huge source: time per line for a source of one-character lines that all fail
// (the worst case for messages) and for one of blank lines (the most lines per byte). Both grow
// in proportion to the number of lines, as does the memory taken.
#include "toolchain/FirmwareAsm.h"

#include <benchmark/benchmark.h>
#include <string>

namespace {

void AssembleOneCharacterLines(benchmark::State& state, const char* line)
{
    std::string source;
    for (int64_t k = 0; k < state.range(0); ++k)
        source += line;
    for (auto _ : state) {
        SourceImage image = AssembleSource(source);
        benchmark::DoNotOptimize(image);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK_CAPTURE(AssembleOneCharacterLines, faulty, "a\n")->Arg(1 << 16)->Arg(1 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(AssembleOneCharacterLines, blank, "\n")->Arg(1 << 16)->Arg(1 << 20)->Unit(benchmark::kMillisecond);

} // namespace
