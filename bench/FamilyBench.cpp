// Processor steps per second by instruction family: one small loop each (moves, arithmetic, shifts,
// extended arithmetic, branches, subroutine calls) in RAM, run through CpuRunSteps. Each loop ends
// with a BR back to its start, counted with the rest; none traps, which is checked after the run.
#include "core/Cpu.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace {

constexpr uint16_t LoopStart = 0x2000;
constexpr uint16_t DataAddress = 0x2400;
constexpr int64_t StepsPerRun = 1'000'000;

// BR from word `index` of a loop back to its first word.
constexpr uint16_t BranchBack(int index) { return uint16_t(0x0100 | uint8_t(-(index + 1))); }

struct Family {
    std::vector<uint16_t> words;
    std::initializer_list<uint16_t> registers; // R0 upwards
};

// Octal in the comments, as the instruction set is usually written. One instruction a line.
// clang-format off
const Family Moves{{
                       0x1083,         // mov r2,r3          010203
                       0x1242,         // mov (r1),r2        011102
                       0x10B1, 0x0002, // mov r2,2(r1)       010261
                       0x9243,         // movb (r1),r3       111103
                       0x90F1, 0x0001, // movb r3,1(r1)      110361
                       0x15C4, 0x029C, // mov #1234,r4       012704
                       0x1126,         // mov r4,-(sp)       010446
                       0x1580,         // mov (sp)+,r0       012600
                       BranchBack(11),
                   },
                   {0, DataAddress, 0x1234, 0, 0, 0, 0x2800}};

const Family Arithmetic{{
                            0x6083, // add r2,r3   060203
                            0xE102, // sub r4,r2   160402
                            0x2083, // cmp r2,r3   020203
                            0x0A84, // inc r4      005204
                            0x0AC0, // dec r0      005300
                            0x0B03, // neg r3      005403
                            0x0B42, // adc r2      005502
                            0x6240, // add (r1),r0 061100
                            0x5100, // bis r4,r0   050400
                            0x40C2, // bic r3,r2   040302
                            0x0BC3, // tst r3      005703
                            BranchBack(11),
                        },
                        {0x1111, DataAddress, 0x2222, 0x3333, 0x4444}};

const Family Shifts{{
                        0x0CC2, // asl r2   006302
                        0x0C83, // asr r3   006203
                        0x0C44, // rol r4   006104
                        0x0C00, // ror r0   006000
                        0x00C2, // swab r2  000302
                        0x8CC3, // aslb r3  106303
                        0x8C04, // rorb r4  106004
                        0x0CC0, // asl r0   006300
                        BranchBack(8),
                    },
                    {0x1234, DataAddress, 0x5678, 0x9ABC, 0xDEF0}};

const Family Extended{{
                          0x7084,         // mul r4,r2     070204
                          0x7405,         // ash r5,r0     072005
                          0x7685,         // ashc r5,r2    073205
                          0x7284,         // div r4,r2     071204
                          0x7900,         // xor r4,r0     074400
                          0x7097, 0x0005, // mul #5,r2     070227
                          0x74D7, 0xFFFE, // ash #-2,r3    072327
                          BranchBack(9),
                      },
                      {0x0123, DataAddress, 0x0045, 0x0067, 7, 2}};

// Conditional branches to the next word, taken or not, then SOB back and a BR once in 65,536.
const Family Branches{{
                          0x0200, // bne .+2   001000
                          0x0300, // beq       001400
                          0x0400, // bge       002000
                          0x0500, // blt       002400
                          0x0600, // bgt       003000
                          0x0700, // ble       003400
                          0x8000, // bpl       100000
                          0x8100, // bmi       100400
                          0x8200, // bhi       101000
                          0x8300, // blos      101400
                          0x8600, // bcc       103000
                          0x8700, // bcs       103400
                          0x7F4D, // sob r5,start  077515
                          BranchBack(13),
                      },
                      {0, DataAddress, 0, 0, 0, 0}};

const Family Calls{{
                       0x09F7, 0x0006, // jsr pc,sub1   004767
                       0x0977, 0x0004, // jsr r5,sub2   004567
                       BranchBack(4),
                       0x0087, // sub1: rts pc   000207
                       0x0085, // sub2: rts r5   000205
                   },
                   {0, DataAddress, 0, 0, 0, 0, 0x2800}};
// clang-format on

void Load(const Family& family)
{
    ClearMachine();
    ControlRegister.SetWord(0x0500);
    uint16_t address = LoopStart;
    for (uint16_t word : family.words) {
        Memory[address] = uint8_t(word);
        Memory[address + 1] = uint8_t(word >> 8);
        address = uint16_t(address + 2);
    }
    unsigned n = 0;
    for (uint16_t value : family.registers)
        RegisterCell(n++).SetWord(value);
    PC.SetWord(LoopStart);
}

void CpuFamily(benchmark::State& state, const Family& family)
{
    const uint16_t loopEnd = uint16_t(LoopStart + 2 * family.words.size());
    for (auto _ : state) {
        state.PauseTiming();
        Load(family);
        state.ResumeTiming();
        CpuRunSteps(StepsPerRun);
        if (PC.Word() < LoopStart || PC.Word() >= loopEnd || (PSW & HaltModeBit)) {
            state.SkipWithError("the loop left its words: it measured something else");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * StepsPerRun);
}
BENCHMARK_CAPTURE(CpuFamily, moves, Moves)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CpuFamily, arithmetic, Arithmetic)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CpuFamily, shifts, Shifts)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CpuFamily, extended, Extended)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CpuFamily, branches, Branches)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CpuFamily, calls, Calls)->Unit(benchmark::kMillisecond);

} // namespace
