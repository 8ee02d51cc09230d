// The run slice of the 10 ms tick: budget growth, carry-over of debt and remainder, trace count,
// breakpoint, skipped ticks, pause, and a budget that cannot overflow.
#include <gtest/gtest.h>

#include <limits>

#include "CycleMachine.h"

namespace {

using cycle::PutWords;

// SOB R0 back onto itself: one step per instruction, R0 counts the executed ones down.
constexpr uint16_t CountingLoop = 0x7E01;
constexpr uint16_t CountStart = 0x8000;

class RunSlice : public ::testing::Test {
protected:
    int shown = 0;

    void SetUp() override
    {
        cycle::FreshMachine();
        shown = 0;
        PC.SetWord(0x2000);
        PutWords(0x2000, {CountingLoop});
        R0.SetWord(CountStart);
    }

    // What showing the debug window does to the run control.
    void ShowDebugWindow()
    {
        ++shown;
        EmulationPaused = true;
        TraceCount = -1;
        BreakAddress = -1;
    }

    void Tick()
    {
        ::RunSlice([this] { ShowDebugWindow(); });
    }
    int Executed() const { return CountStart - R0.Word(); }
};

TEST_F(RunSlice, BudgetCarriesDebtAndRemainder)
{
    // 20 units per tick at 8 units per step.
    struct TickResult {
        int executed;
        int64_t budget;
    };
    const TickResult ticks[] = {{3, -4}, {2, 0}, {3, -4}, {2, 0}};
    CpuSpeed = 20;
    int total = 0;
    for (const TickResult& t : ticks) {
        Tick();
        total += t.executed;
        EXPECT_EQ(Executed(), total);
        EXPECT_EQ(RunBudget, t.budget);
    }

    // The reset's 64-unit step leaves a debt that the following ticks pay first.
    SetUp();
    CpuSpeed = 20;
    ResetLatch = true;
    Tick();
    EXPECT_EQ(RunBudget, -44);
    Tick();
    Tick();
    EXPECT_EQ(Executed(), 1);
    EXPECT_EQ(RunBudget, -4);
}

TEST_F(RunSlice, SpeedZeroOrBelowRunsNothing)
{
    for (int32_t speed : {0, -5}) {
        SetUp();
        CpuSpeed = speed;
        for (int i = 0; i < 3; ++i)
            Tick();
        EXPECT_EQ(Executed(), 0);
        EXPECT_EQ(RunBudget, 3 * speed);
    }
}

// The count runs out after exactly that many steps, whatever they cost and even when the clock is
// stopped; the rest of the budget stays.
TEST_F(RunSlice, TraceCountStopsAfterExactlyThatManySteps)
{
    for (uint16_t control : {0x0500, 0x0D00, 0x0100}) {
        SetUp();
        ControlRegister.SetWord(control);
        CpuSpeed = 1000;
        TraceCount = 3;
        Tick();
        EXPECT_EQ(shown, 1);
        const int cost = control == 0x0D00 ? 1 : 8;
        EXPECT_EQ(RunBudget, 1000 - 3 * cost);
        EXPECT_EQ(Executed(), control == 0x0100 ? 0 : 3);
        EXPECT_EQ(TraceCount, -1);
        Tick(); // paused: the budget grows to one tick's worth, nothing runs
        EXPECT_EQ(RunBudget, 1000);
        EXPECT_EQ(shown, 1);
    }
}

// The slice returns right after showing the window even if the window left emulation running.
TEST_F(RunSlice, ReturnsRightAfterShowingTheWindow)
{
    CpuSpeed = 1000;
    TraceCount = 2;
    ::RunSlice([] {});
    EXPECT_EQ(Executed(), 2);
    EXPECT_EQ(RunBudget, 1000 - 16);
}

TEST_F(RunSlice, BreakpointStopsWhenPcComesBack)
{
    // BR next, BR next, BR next, BR back to 0x2000.
    PutWords(0x2000, {0x0100, 0x0100, 0x0100, 0x01FC});
    CpuSpeed = 1000;

    BreakAddress = 0x2004;
    Tick();
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(PC.Word(), 0x2004);
    EXPECT_EQ(RunBudget, 1000 - 2 * 8);

    // A breakpoint on the current PC: the instruction there runs first.
    SetUp();
    PutWords(0x2000, {0x0100, 0x0100, 0x0100, 0x01FC});
    CpuSpeed = 1000;
    BreakAddress = 0x2000;
    Tick();
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(PC.Word(), 0x2000);
    EXPECT_EQ(RunBudget, 1000 - 4 * 8);
}

TEST_F(RunSlice, BreakpointOnAStoppedOrWaitingProcessorStopsAfterOneStep)
{
    for (bool waiting : {false, true}) {
        SetUp();
        CpuSpeed = 1000;
        if (waiting)
            WaitLatch = true;
        else
            ControlRegister.SetWord(0x0100);
        BreakAddress = 0x2000;
        Tick();
        EXPECT_EQ(shown, 1);
        EXPECT_EQ(RunBudget, 1000 - 8);
    }
}

// -2 is not 0xFFFE: a PC held at 0xFFFE (HALT there, HALT vector back to it) never matches it.
TEST_F(RunSlice, NegativeBreakAddressMeansNone)
{
    cycle::PutWord(0x0078, 0xFFFE);
    PC.SetWord(0xFFFE);
    CpuSpeed = 80;
    BreakAddress = -2;
    Tick();
    EXPECT_EQ(PC.Word(), 0xFFFE);
    EXPECT_EQ(RunBudget, 0);
    EXPECT_EQ(shown, 0);
}

TEST_F(RunSlice, SkippedTicksNeitherRunNorGrowTheBudget)
{
    CpuSpeed = 80;
    SkipTicks = 30;
    for (int i = 0; i < 30; ++i)
        Tick();
    EXPECT_EQ(SkipTicks, 0);
    EXPECT_EQ(RunBudget, 0);
    EXPECT_EQ(Executed(), 0);
    Tick();
    EXPECT_EQ(Executed(), 10);
}

// While paused a tick adds no more than one tick's worth, so the tick after a long pause runs about
// one tick's steps more, not the whole pause (which froze the window for seconds after a night).
TEST_F(RunSlice, PauseGrowsTheBudgetByOneTickAtMost)
{
    CpuSpeed = 80;
    EmulationPaused = true;
    for (int i = 0; i < 5; ++i)
        Tick();
    EXPECT_EQ(RunBudget, 80);
    EXPECT_EQ(Executed(), 0);
    EmulationPaused = false;
    Tick();
    EXPECT_EQ(Executed(), 20);
    EXPECT_EQ(RunBudget, 0);
}

// A debt is still paid off tick by tick while paused, and a remainder left by a stop is kept.
TEST_F(RunSlice, PauseKeepsDebtAndRemainder)
{
    CpuSpeed = 80;
    EmulationPaused = true;
    RunBudget = -100;
    Tick();
    EXPECT_EQ(RunBudget, -20);
    Tick();
    EXPECT_EQ(RunBudget, 60);
    Tick();
    EXPECT_EQ(RunBudget, 80);
    RunBudget = 500;
    Tick();
    EXPECT_EQ(RunBudget, 500);
    EXPECT_EQ(Executed(), 0);
}

// A night paused at the largest speed leaves one tick's worth; at the ends of its range the
// budget stops instead of wrapping.
TEST_F(RunSlice, BudgetDoesNotOverflow)
{
    constexpr int32_t fastest = std::numeric_limits<int32_t>::max();
    CpuSpeed = fastest;
    EmulationPaused = true;
    for (int i = 0; i < 1'000'000; ++i)
        Tick();
    EXPECT_EQ(RunBudget, fastest);

    constexpr int64_t most = std::numeric_limits<int64_t>::max();
    RunBudget = most - 10;
    Tick();
    EXPECT_EQ(RunBudget, most - 10);

    constexpr int64_t least = std::numeric_limits<int64_t>::min();
    EmulationPaused = false;
    CpuSpeed = std::numeric_limits<int32_t>::min();
    RunBudget = least + 10;
    Tick();
    EXPECT_EQ(RunBudget, least);
    EXPECT_EQ(Executed(), 0);
}

} // namespace
