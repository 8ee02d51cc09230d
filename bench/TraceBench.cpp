// The instruction trace: one million instructions of the yardstick loop run through the run slice
// with the trace on, each line written to a file, as pv27-run --trace and the debug window do.
#include "LoopWords.h"
#include "core/Cpu.h"
#include "debugger/InstructionTrace.h"
#include "debugger/Numbers.h"

#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

constexpr int32_t TracedInstructions = 1'000'000;

void TraceMillionInstructions(benchmark::State& state)
{
    std::FILE* file = std::tmpfile();
    if (!file) {
        state.SkipWithError("no temporary file");
        return;
    }
    int64_t bytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ClearMachine();
        SetRadix(16);
        LoopBench::LoadLoop();
        std::rewind(file);
        InstructionTrace trace([file](std::string_view text) { return std::fwrite(text.data(), 1, text.size(), file) == text.size(); });
        RunObserver = &trace;
        CpuSpeed = 8 * TracedInstructions; // one slice holds them all; the count stops it
        TraceCount = TracedInstructions;
        state.ResumeTiming();

        RunSlice([] { EmulationPaused = true; });
        if (!trace.Flush() || std::fflush(file) != 0 || trace.Lines() != TracedInstructions) {
            state.SkipWithError("the trace was not written whole");
            break;
        }
        bytes = std::ftell(file);
        RunObserver = nullptr;
    }
    RunObserver = nullptr;
    std::fclose(file);
    state.SetItemsProcessed(state.iterations() * TracedInstructions);
    state.SetBytesProcessed(state.iterations() * bytes);
}
BENCHMARK(TraceMillionInstructions)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
