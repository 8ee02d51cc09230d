// CpuReset: what it sets, what it keeps, and the cost of the first step after it.
#include <gtest/gtest.h>

#include "CycleMachine.h"

namespace {

using cycle::PutWord;

TEST(Reset, LoadsTheResetVectorAndKeepsTheRest)
{
    cycle::FreshMachine();
    PutWord(0x0000, 0x1001);
    PutWord(0x0002, 0x00E0);
    PutWord(0x2000, 0xABCD);
    cycle::SetRegisters({1, 2, 3, 4, 5, 6, 0x2400, 0x3000});
    CPC = 0x3001;
    CPS = 0x1234;
    PSW = 0xFFFF;
    ControlRegister.SetWord(0x0000);
    WriteOnlyRegister.SetWord(0x5555);
    DisplayRam[5] = 0x66;
    WaitLatch = StepLatch = HaltRequest = RttLatch = true;

    CpuReset();

    EXPECT_EQ(PC.Word(), 0x1000);
    EXPECT_EQ(PSW, 0x00E0);
    EXPECT_EQ(ControlRegister.Word(), 0x0500);
    EXPECT_EQ(EffectiveAddress, 0x0002);
    EXPECT_EQ(CPC, 0x3000);
    EXPECT_EQ(CPS, 0x1234);
    EXPECT_FALSE(WaitLatch || StepLatch || HaltRequest || RttLatch);
    EXPECT_TRUE(ResetLatch);
    for (unsigned n = 0; n < 7; ++n)
        EXPECT_EQ(RegisterCell(n).Word(), n < 6 ? n + 1 : 0x2400);
    EXPECT_EQ(WriteOnlyRegister.Word(), 0x5555);
    EXPECT_EQ(DisplayRam[5], 0x66);
    EXPECT_EQ(cycle::WordAt(0x2000), 0xABCD);
}

// The reset charges eight times the clock's cost once, even while the clock is stopped.
TEST(Reset, FirstStepCostsEightTimesTheClock)
{
    struct Case {
        uint16_t control;
        int32_t firstCost;
        int32_t secondCost;
    };
    const Case cases[] = {
        {0x0500, 64, 8}, // running, slow
        {0x0D00, 8, 1},  // running, fast
        {0x0100, 64, 8}, // stopped, slow
        {0x0900, 8, 1},  // stopped, fast
    };
    for (const Case& c : cases) {
        cycle::FreshMachine();
        PutWord(0x0000, 0x2000);
        PutWord(0x2000, 0x01FF); // BR .
        CpuReset();
        ControlRegister.SetWord(c.control);
        EXPECT_EQ(CpuStep(), c.firstCost) << cycle::Hex(c.control);
        EXPECT_EQ(CpuStep(), c.secondCost) << cycle::Hex(c.control);
    }
}

} // namespace
