// The debugger engine's run on the yardstick loop of LoopWords.h, in instructions per second:
// the processor's own run (CoreRun) against the engine with nothing set and tracking off
// (SessionRunIdle, which must be as fast), with tracking on (SessionRunTracked), and with three
// breakpoints with conditions and a watchpoint (SessionRunWatched), which must run at least ten
// times the device's fast clock (100,000 instructions a second at the default speed: 1,000,000).
// Each keeps its history of images as it runs.
#include "LoopWords.h"
#include "core/Cpu.h"
#include "debugger/DebugSession.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int64_t Steps = 4'000'000;
constexpr int64_t SlowUnits = 8; // the loop runs at the slow clock

void Start()
{
    ClearMachine();
    LoopBench::LoadLoop();
}

void CoreRun(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        Start();
        state.ResumeTiming();
        CpuRunSteps(Steps);
    }
    state.SetItemsProcessed(state.iterations() * Steps);
}
BENCHMARK(CoreRun)->Unit(benchmark::kMillisecond)->UseRealTime();

enum class Setup { Idle,
                   IdleNoHistory,
                   Tracked,
                   Watched };

void SessionRun(benchmark::State& state, Setup setup)
{
    int64_t instructions = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Start();
        DebugSession session;
        session.SetTracking(setup == Setup::Tracked || setup == Setup::Watched);
        if (setup == Setup::IdleNoHistory)
            session.SetHistoryLimit(0);
        if (setup == Setup::Watched) {
            std::string error;
            // Never hit: the loop lies at 0200-0247 and writes only its stack word.
            session.Breakpoints().Add(0x1000, Condition::Parse("r0 == 5", error));
            session.Breakpoints().Add(0x1100);
            session.Breakpoints().Add(0x1200, Condition::Parse("[2000] != 0 && b[2010] >= 30", error));
            session.Watchpoints().Add(0x2100, 0x21FF, WatchKind::ReadWrite);
        }
        const Moment before = session.Now();
        state.ResumeTiming();
        session.Run(Steps * SlowUnits);
        state.PauseTiming();
        instructions += session.Now().Instructions - before.Instructions;
        state.ResumeTiming();
    }
    state.SetItemsProcessed(instructions);
}
BENCHMARK_CAPTURE(SessionRun, Idle, Setup::Idle)->Name("SessionRunIdle")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(SessionRun, IdleNoHistory, Setup::IdleNoHistory)->Name("SessionRunIdleNoHistory")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(SessionRun, Tracked, Setup::Tracked)->Name("SessionRunTracked")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(SessionRun, Watched, Setup::Watched)->Name("SessionRunWatched")->Unit(benchmark::kMillisecond)->UseRealTime();

// A step back in the middle of a long run: one image restored and its stretch replayed twice.
void SessionStepBack(benchmark::State& state)
{
    Start();
    DebugSession session;
    session.Run(Steps * SlowUnits);
    for (auto _ : state) {
        session.StepBack();
        state.PauseTiming();
        session.StepInto();
        state.ResumeTiming();
    }
}
BENCHMARK(SessionStepBack)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
