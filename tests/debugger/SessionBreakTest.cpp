// The engine's forward stops: breakpoints with conditions and hit counts, watchpoints, the stops
// on a trap, HALT mode and WAIT, and the old single breakpoint and trace count of the run slice.
#include "SessionMachine.h"

namespace {

// r0 counts up for ever; "body" is reached once per round.
const char* const Loop = R"(
.radix 16
.org 2000
start:  clr r0
body:   inc r0
        movb r0,@#80
        mov r0,@#2100
        br body
)";

class SessionBreakTest : public SessionTest {};

TEST_F(SessionBreakTest, ConditionsAndHitCountsDecideWhereTheRunStops)
{
    using R = HitCount::Rule;
    const struct {
        const char* condition;
        HitCount count;
        uint16_t r0; // R0 at the stop; the instruction at "body" has not run yet
    } cases[] = {
        {"", {}, 0},
        {"r0 == 5", {}, 5},
        {"r0 >= 3 && [2100] == 4", {}, 4},
        {"", {R::OnNth, 4}, 3},
        {"r0 > 10", {R::OnNth, 2}, 0x12},
        {"", {R::EveryNth, 3}, 2},
    };
    for (const auto& c : cases) {
        ClearMachine();
        SetRamSize(MaxRamSize);
        Load(Loop);
        session.Breakpoints().Clear();
        const int id = session.Breakpoints().Add(Label("body"), Parse(c.condition), c.count);
        const StopReason stop = session.Run(DebugSession::Unlimited);
        EXPECT_EQ(stop.Kind, StopKind::Breakpoint) << c.condition;
        EXPECT_EQ(stop.Id, id);
        EXPECT_EQ(PC.Word(), Label("body"));
        EXPECT_EQ(R0.Word(), c.r0) << c.condition;
    }
    // Every third: the next stop is three rounds on.
    ASSERT_EQ(session.Run(DebugSession::Unlimited).Kind, StopKind::Breakpoint);
    EXPECT_EQ(R0.Word(), 5);
    EXPECT_EQ(session.Breakpoints().All()[0].Hits, 6);
}

TEST_F(SessionBreakTest, ABudgetEndsTheRunWithoutAStopAndADisabledBreakpointIsPassed)
{
    Load(Loop);
    const int id = session.Breakpoints().Add(Label("body"));
    session.Breakpoints().Find(id)->Enabled = false;
    session.Breakpoints().Changed();
    const StopReason stop = session.Run(800); // 100 steps at the slow clock
    EXPECT_EQ(stop.Kind, StopKind::None);
    EXPECT_EQ(session.Counters().Instructions, 100);
    EXPECT_EQ(session.Counters().Units, 800);
}

TEST_F(SessionBreakTest, AWatchpointOnTheDisplayMemoryStopsAfterTheWrite)
{
    Load(Loop);
    const int id = session.Watchpoints().Add(0x0080, 0x00FF, WatchKind::Write, Parse("r0 == 3"));
    const StopReason stop = session.Run(DebugSession::Unlimited);
    ASSERT_EQ(stop.Kind, StopKind::Watchpoint);
    EXPECT_EQ(stop.Id, id);
    EXPECT_TRUE(stop.Write);
    EXPECT_EQ(stop.Address, 0x0080);
    EXPECT_EQ(DisplayRam[0], 3) << "the write has been made";
    EXPECT_EQ(PC.Word(), Label("body") + 6) << "PC at the instruction after the movb";
    EXPECT_EQ(StopText(stop), "watchpoint 1: write of 0080 (PC " + WordToText(PC.Word(), '0') + ")");
}

// Six instructions a round: a word read, a read and write, a word write through an odd
// address (made even), a byte write, a read through (pc) and the branch back.
const char* const Accesses = R"(
.radix 16
.org 2000
start:  mov @#2100,r1
        inc @#2102
        mov #7,@#2105
        movb #7,@#2107
        mov (pc),r2
        br start
)";

TEST_F(SessionBreakTest, WatchpointsTellReadsFromWritesAndSeeOnlyTheirRange)
{
    const struct {
        uint16_t first, last;
        WatchKind kind;
        int stopAfter; // instructions run until the stop; 0: no stop within two rounds
    } cases[] = {
        {0x2100, 0x2100, WatchKind::Read, 1},
        {0x2100, 0x2101, WatchKind::Write, 0},
        {0x2103, 0x2103, WatchKind::Read, 2},
        {0x2103, 0x2103, WatchKind::Write, 2},
        {0x2105, 0x2105, WatchKind::Write, 3},
        {0x2106, 0x2106, WatchKind::Write, 0},
        {0x2107, 0x2107, WatchKind::Write, 4},
        {0x2108, 0x2120, WatchKind::ReadWrite, 0},
        {0x2016, 0x2017, WatchKind::Read, 5}, // what (pc) reads: the branch's word
        {0x2002, 0x2003, WatchKind::Read, 0}, // the address word of @#2100 is the instruction stream
        {0x200A, 0x200A, WatchKind::Read, 0}, // so is the immediate of #7
    };
    for (const auto& c : cases) {
        ClearMachine();
        SetRamSize(MaxRamSize);
        Load(Accesses);
        session.Watchpoints().Clear();
        session.ResetCounters();
        session.Watchpoints().Add(c.first, c.last, c.kind);
        const StopReason stop = session.Run(8 * 12);
        if (c.stopAfter == 0) {
            EXPECT_EQ(stop.Kind, StopKind::None) << std::hex << c.first;
        } else {
            EXPECT_EQ(stop.Kind, StopKind::Watchpoint) << std::hex << c.first;
            EXPECT_EQ(session.Counters().Instructions, c.stopAfter) << std::hex << c.first;
        }
    }
}

TEST_F(SessionBreakTest, StopsOnATrapHaltModeAndWaitAreOffUntilAsked)
{
    Load(R"(
.radix 16
.org 2000
start:  emt 3
        halt
        wait
        br start
handler: rti
monitor: go
)");
    PutWords(EmtVector, {Label("handler"), 0});
    PutWords(HaltVector, {Label("monitor"), 0});
    EXPECT_EQ(session.Run(8 * 5).Kind, StopKind::None);
    EXPECT_EQ(PC.Word(), Label("start") + 6) << "waiting after the wait";

    PC.SetWord(Label("start"));
    WaitLatch = false;
    session.Stops() = {true, true, true};
    StopReason stop = session.Run(DebugSession::Unlimited);
    EXPECT_EQ(stop.Kind, StopKind::Trap);
    EXPECT_EQ(stop.Address, EmtVector);
    EXPECT_EQ(PC.Word(), Label("handler"));
    stop = session.Run(DebugSession::Unlimited);
    EXPECT_EQ(stop.Kind, StopKind::HaltMode);
    EXPECT_EQ(PC.Word(), Label("monitor"));
    stop = session.Run(DebugSession::Unlimited);
    EXPECT_EQ(stop.Kind, StopKind::Wait);
    EXPECT_EQ(PC.Word(), Label("start") + 6);
    EXPECT_TRUE(WaitLatch);
}

TEST_F(SessionBreakTest, TheRunSliceKeepsTheWindowsTraceCountAndBreakpoint)
{
    Load(Loop);
    int shown = 0;
    StopReason last;
    auto show = [&](const StopReason& r) {
        ++shown;
        last = r;
        EmulationPaused = true;
    };
    TraceCount = 3;
    session.RunSlice(show);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(last.Kind, StopKind::TraceCount);
    EXPECT_EQ(session.Counters().Instructions, 3);

    EmulationPaused = false;
    TraceCount = -1;
    BreakAddress = Label("body");
    session.RunSlice(show);
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(last.Kind, StopKind::Breakpoint);
    EXPECT_EQ(last.Id, 0);
    EXPECT_EQ(PC.Word(), Label("body"));

    // A breakpoint of the engine stops the slice with nothing of the window's set.
    EmulationPaused = false;
    BreakAddress = -1;
    session.Breakpoints().Add(Label("body") + 2, Parse("r0 == 9"));
    for (int tick = 0; tick < 10 && shown == 2; ++tick)
        session.RunSlice(show);
    EXPECT_EQ(shown, 3);
    EXPECT_EQ(last.Kind, StopKind::Breakpoint);
    EXPECT_EQ(R0.Word(), 9);
}

} // namespace
