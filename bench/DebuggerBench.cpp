// The debugger's text work: disassembling a page of 64 instructions (what the list pane shows)
// and assembling one line (what an edit of the list pane does).
#include "LoopWords.h"
#include "debugger/Numbers.h"
#include "debugger/Pdp11dis.h"

#include <benchmark/benchmark.h>

namespace {

void DisassemblePage(benchmark::State& state)
{
    ClearMachine();
    SetRadix(16);
    LoopBench::LoadLoop(); // a mix of one-, two- and three-word instructions
    for (auto _ : state) {
        uint16_t address = LoopBench::LoopAddress;
        for (int i = 0; i < 64; ++i) {
            DisassembledInstruction line = DisassembleInstruction(address);
            benchmark::DoNotOptimize(line);
            address = EffectiveAddress;
        }
    }
    state.SetItemsProcessed(state.iterations() * 64);
}
BENCHMARK(DisassemblePage);

void AssembleOneLine(benchmark::State& state)
{
    ClearMachine();
    SetRadix(8);
    for (auto _ : state) {
        AsmLine = "mov @12(r4),-(sp)";
        EffectiveAddress = 0x2000;
        if (AssembleLine() != AsmError::None || AsmWordCount != 2) {
            state.SkipWithError("the line did not assemble");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(AssembleOneLine);

} // namespace
