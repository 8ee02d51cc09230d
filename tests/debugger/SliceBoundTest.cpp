// One run slice spends at most its bound (core/Cpu.h SliceBound), in the core's slice and in the
// engine's, watched or not, whatever the budget held: a budget no run leaves returns from the
// slice after two ticks' worth, and the budget is left at no more than that; a debt runs nothing.
#include "SessionMachine.h"

#include "debugger/InstructionTrace.h"

#include <limits>

namespace {

// SOB R0 back onto itself: one 8-unit step per instruction, R0 counts the executed ones down.
constexpr uint16_t CountingLoop = 0x7E01;
constexpr uint16_t CountStart = 0xFFFF;
constexpr int64_t SlowStep = 8;

class SliceBoundTest : public SessionTest {
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        PutWords(0x2000, {CountingLoop});
        PC.SetWord(0x2000);
        R0.SetWord(CountStart);
        ControlRegister.SetWord(ControlAfterReset);
        CpuSpeed = 1000;
    }
    void TearDown() override
    {
        RunObserver = nullptr;
        SessionTest::TearDown();
    }
    int64_t Executed() const { return CountStart - R0.Word(); }
};

TEST_F(SliceBoundTest, AHugeBudgetRunsOneSliceOfItsBoundOnly)
{
    enum class Slice { Core,
                       CoreObserved,
                       Engine,
                       EngineTracking,
                       EngineObserved };
    const Slice slices[] = {Slice::Core, Slice::CoreObserved, Slice::Engine, Slice::EngineTracking,
                            Slice::EngineObserved};
    const int64_t budgets[] = {std::numeric_limits<int64_t>::max(), int64_t(1) << 62,
                               std::numeric_limits<int32_t>::max(), 100'000};
    for (const Slice slice : slices)
        for (const int64_t budget : budgets) {
            SCOPED_TRACE(testing::Message() << "slice " << int(slice) << ", budget " << budget);
            SetUp();
            session.SetTracking(slice == Slice::EngineTracking);
            std::string text;
            InstructionTrace trace([&text](std::string_view lines) {
                text += lines;
                return true;
            });
            if (slice == Slice::CoreObserved || slice == Slice::EngineObserved)
                RunObserver = &trace;
            RunBudget = budget;
            if (slice == Slice::Core || slice == Slice::CoreObserved)
                RunSlice([] { EmulationPaused = true; });
            else
                session.RunSlice([](const StopReason&) { EmulationPaused = true; });
            RunObserver = nullptr;
            EXPECT_EQ(Executed() * SlowStep, SliceBound());
            EXPECT_EQ(RunBudget, 0);
            EXPECT_FALSE(EmulationPaused);

            // The next slice runs a tick's worth, as every slice after a remainder.
            if (slice == Slice::Core)
                RunSlice([] {});
            else if (slice == Slice::Engine)
                session.RunSlice([](const StopReason&) {});
            else
                continue;
            EXPECT_EQ(Executed() * SlowStep, SliceBound() + CpuSpeed);
        }
}

// A debt, however deep, runs nothing and returns at once; it is kept and paid off tick by tick.
TEST_F(SliceBoundTest, AHugeDebtRunsNothingAndIsKept)
{
    constexpr int64_t deepest = std::numeric_limits<int64_t>::min();
    for (const bool engine : {false, true}) {
        SetUp();
        RunBudget = deepest;
        if (engine)
            session.RunSlice([](const StopReason&) {});
        else
            RunSlice([] {});
        EXPECT_EQ(Executed(), 0) << engine;
        EXPECT_EQ(RunBudget, deepest + CpuSpeed) << engine;
    }
}

// A remainder of up to one tick's worth left by a stop is still spent whole in the next slice.
TEST_F(SliceBoundTest, ARemainderOfATickIsSpentWhole)
{
    RunBudget = CpuSpeed - SlowStep;
    RunSlice([] {});
    EXPECT_EQ(Executed() * SlowStep, 2 * CpuSpeed - SlowStep);
    EXPECT_EQ(RunBudget, 0);
}

} // namespace
