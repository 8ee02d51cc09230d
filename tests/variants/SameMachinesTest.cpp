// The processor is built with two sets of variants: the full one of the window and pv27-run, and
// the compact one (PV27_COMPACT_DISPATCH) of the web page and the fuzz targets. This test is built
// with each (test_variants and test_variants_compact) and runs the same random machines in both;
// each machine must end exactly as recorded in data/random-machines.txt, so the two sets end alike.
// PV27_WRITE_RANDOM_MACHINES=1 writes that file anew, for a change of how the processor runs that
// is meant.
#include "core/Cpu.h"
#include "core/Def.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

// Random memory and registers, half of them pointing into the RAM so that memory operands land
// there too, a random PSW with the T bit in a quarter of the machines, the clock running.
void RandomMachine(std::mt19937& random, int round)
{
    ClearMachine();
    SetRamSize(MaxRamSize);
    for (uint32_t i = 0; i < MemorySize; ++i)
        Memory[i] = uint8_t(random());
    for (unsigned n = 0; n < 8; ++n) {
        const uint16_t value = uint16_t(random());
        RegisterCell(n).SetWord(random() & 1 ? value : uint16_t(RomEnd + (value & 0x0FFF)));
    }
    PSW = uint16_t(random());
    if (round % 4 != 0)
        PSW &= uint16_t(~FlagT);
    CPC = uint16_t(random());
    CPS = uint16_t(random());
    ControlRegister.SetWord(uint16_t(ControlRunning | (random() & ControlFastClock)));
}

// FNV-1a over the whole machine.
uint64_t Digest()
{
    std::vector<uint8_t> bytes;
    SaveMachine(bytes);
    uint64_t h = 0xCBF29CE484222325u;
    for (uint8_t b : bytes)
        h = (h ^ b) * 0x100000001B3u;
    return h;
}

std::string ResultsFile()
{
    const char* source = std::getenv("PV27_SOURCE_DIR");
    return std::string(source ? source : ".") + "/tests/variants/data/random-machines.txt";
}

TEST(SameMachines, EveryMachineEndsAsRecorded)
{
    constexpr int Rounds = 300;
    std::mt19937 random(0x5EED0027u);
    std::vector<std::string> ends;
    for (int round = 0; round < Rounds; ++round) {
        RandomMachine(random, round);
        CpuRunSteps(1 + int64_t(random() % 4000));
        char line[32];
        std::snprintf(line, sizeof line, "%016llx", static_cast<unsigned long long>(Digest()));
        ends.push_back(line);
    }

    if (std::getenv("PV27_WRITE_RANDOM_MACHINES")) {
        std::ofstream out(ResultsFile());
        for (const std::string& end : ends)
            out << end << '\n';
        GTEST_SKIP() << "wrote " << ResultsFile();
    }
    std::ifstream in(ResultsFile());
    std::vector<std::string> recorded;
    for (std::string line; std::getline(in, line);)
        recorded.push_back(line);
    ASSERT_EQ(recorded.size(), ends.size()) << ResultsFile();
    int wrong = 0;
    for (int round = 0; round < Rounds; ++round)
        if (ends[round] != recorded[round] && ++wrong <= 10)
            ADD_FAILURE() << "machine " << round << " ended otherwise than recorded";
    EXPECT_EQ(wrong, 0);
}

} // namespace
