// Millions of steps from random memory, registers, PSW and latches. Under the sanitizer build this
// finds any access outside the machine's arrays and any undefined arithmetic in the handlers; in
// every build it checks what no program can change: the ROM image and the zero cell.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "CycleMachine.h"

namespace {

constexpr int Rounds = 500;
constexpr int StepsPerRound = 10'000;

void Randomize(std::mt19937& random)
{
    ClearMachine();
    for (uint32_t i = 0; i < MemorySize; i += 4) {
        const uint32_t bits = random();
        std::memcpy(Memory + i, &bits, 4);
    }
    for (uint8_t& b : DisplayRam)
        b = uint8_t(random());
    for (uint8_t& b : RegisterBytes)
        b = uint8_t(random());
    SetRamSize(uint16_t(MinRamSize + 16 * (random() % ((MaxRamSize - MinRamSize) / 16 + 1))));
    PSW = uint16_t(random());
    CPC = uint16_t(random());
    CPS = uint16_t(random());
    ControlRegister.SetWord(uint16_t(random()));
    WriteOnlyRegister.SetWord(uint16_t(random()));
    WaitLatch = random() & 1;
    HaltRequest = random() & 1;
    StepLatch = random() & 1;
    ResetLatch = random() & 1;
    RttLatch = random() & 1;
}

TEST(RandomSteps, NoFindingAndNothingThatMustNotChangeChanges)
{
    std::mt19937 random(0x5EC0DE27u); // fixed start value: every run executes the same steps
    long idleSteps = 0;
    for (int round = 0; round < Rounds; ++round) {
        Randomize(random);
        const std::vector<uint8_t> rom(Memory, Memory + RomEnd);
        for (int step = 0; step < StepsPerRound; ++step) {
            // The front panel's events between steps: keys (sometimes outside the table) and the
            // HALT key.
            const uint32_t event = random() % 4096;
            if (event < 8)
                KeyIndex1 = int32_t(event) * 13 - 20;
            else if (event < 16)
                KeyIndex2 = event < 12 ? 0 : int32_t(random() % 90);
            else if (event < 20)
                HaltRequest = true;
            const int32_t cost = CpuStep();
            ASSERT_TRUE(cost == 1 || cost == 8 || cost == 64) << cost;
            if (WaitLatch || !(ControlRegister.Word() & ControlRunning))
                ++idleSteps;
        }
        ASSERT_EQ(ZeroCell.Word(), 0) << "round " << round;
        ASSERT_TRUE(std::memcmp(rom.data(), Memory, RomEnd) == 0) << "ROM changed in round " << round;
    }
    // Most steps must have executed something, or the test would prove little.
    EXPECT_LT(idleSteps, long(Rounds) * StepsPerRound / 2);
}

} // namespace
