// Processor steps per second on the yardstick loop of LoopWords.h: exactly its instruction count
// through CpuStep, checked against its end state, reported as items (instructions) per second.
#include "LoopWords.h"
#include "core/Cpu.h"

#include <benchmark/benchmark.h>

namespace {

void CpuStepLoop(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        ClearMachine();
        LoopBench::LoadLoop();
        state.ResumeTiming();
        CpuRunSteps(LoopBench::LoopInstructionCount);
        state.PauseTiming();
        const std::string error = LoopBench::LoopEndStateError();
        state.ResumeTiming();
        if (!error.empty()) {
            state.SkipWithError(("wrong end state: " + error).c_str());
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * LoopBench::LoopInstructionCount);
}
BENCHMARK(CpuStepLoop)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

} // namespace
