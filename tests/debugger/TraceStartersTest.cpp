// The instruction trace holds every instruction the processor executes while it is on, whoever
// started the run: the run slice (the core's and the engine's), a step, a counted run, step over,
// step out, a run to a breakpoint of the engine, a run to the window's breakpoint or cursor, and a
// run of a budget. Each trace is compared with the instructions the same steps execute when the
// machine is run again from the same point one plain step at a time, unobserved
// (TracedInstructions.h).
#include "SessionMachine.h"
#include "TracedInstructions.h"

#include "debugger/InstructionTrace.h"

#include <functional>
#include <vector>

namespace {

// r0 counts the rounds; sub is called once per round.
const char* const Calls = R"(
.radix 16
.org 2000
start:  inc r0
        jsr pc,sub
back:   inc r1
        br start
sub:    inc r2
        inc r2
        rts pc
)";

class TraceStarters : public SessionTest {
protected:
    void TearDown() override
    {
        RunObserver = nullptr;
        SessionTest::TearDown();
    }
};

TEST_F(TraceStarters, EveryExecutedInstructionIsTracedWhoeverStartedTheRun)
{
    using Start = std::function<void(DebugSession&)>;
    const auto tick = [](DebugSession& s) { s.RunSlice([](const StopReason&) { EmulationPaused = true; }); };
    const struct {
        const char* name;
        int before;  // steps of the engine into the program first, untraced
        bool engine; // run by the engine, which counts what it executes
        Start start;
    } starters[] = {
        {"the core's run slice", 0, false, [](DebugSession&) { RunSlice([] { EmulationPaused = true; }); }},
        {"the core's steps", 0, false,
         [](DebugSession&) {
             for (int n = 0; n < 4; ++n)
                 CpuStepObserved();
         }},
        {"the engine's run slice", 0, true, tick},
        {"steps", 0, true,
         [](DebugSession& s) {
             for (int n = 0; n < 4; ++n)
                 s.StepInto();
         }},
        {"a counted run", 0, true,
         [&](DebugSession& s) {
             TraceCount = 7;
             tick(s);
         }},
        {"step over a jsr", 1, true, [](DebugSession& s) { s.StepOver(); }},
        {"step over a jsr in the run slice", 1, true,
         [&](DebugSession& s) {
             s.BeginStepOver();
             tick(s);
         }},
        {"step out", 2, true, [](DebugSession& s) { s.StepOut(); }},
        {"step out in the run slice", 2, true,
         [&](DebugSession& s) {
             s.BeginStepOut();
             tick(s);
         }},
        {"a run to a breakpoint of the engine", 0, true,
         [&](DebugSession& s) {
             s.Breakpoints().Add(Label("back"), {});
             tick(s);
         }},
        {"a run to the window's breakpoint or cursor", 0, true,
         [&](DebugSession& s) {
             BreakAddress = Label("back");
             tick(s);
         }},
        {"a run of a budget", 0, true, [](DebugSession& s) { s.Run(100); }},
    };
    for (const auto& starter : starters) {
        SCOPED_TRACE(starter.name);
        ClearMachine();
        SetRamSize(MaxRamSize);
        Load(Calls);
        CpuSpeed = 200;
        DebugSession engine;
        for (int n = 0; n < starter.before; ++n)
            engine.StepInto();
        std::vector<uint8_t> image;
        SaveMachine(image);
        std::string text;
        InstructionTrace trace([&text](std::string_view lines) {
            text += lines;
            return true;
        });
        RunObserver = &trace;
        const Moment from = engine.Now();
        starter.start(engine);
        RunObserver = nullptr;
        trace.Flush();
        const Moment to = engine.Now();

        const std::vector<uint16_t> traced = traced::Addresses(text);
        EXPECT_GE(traced.size(), 3u) << text;
        // Every step of this program executes an instruction: the core's starters ran as many
        // steps as the trace has lines, or the machine ends elsewhere.
        const int64_t steps = starter.engine ? to.Step - from.Step : int64_t(traced.size());
        if (starter.engine) {
            EXPECT_EQ(int64_t(traced.size()), to.Instructions - from.Instructions);
        }
        EXPECT_EQ(traced, traced::Executed(image, steps));
    }
}

} // namespace
