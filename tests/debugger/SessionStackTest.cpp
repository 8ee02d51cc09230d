// Step over, step out and the call stack: nested JSR, a trap, HALT mode, MARK, and the accesses
// the engine works out before each step checked against what the step then did.
#include "SessionMachine.h"

#include <random>

namespace {

const char* const Nested = R"(
.radix 16
.org 2000
start:  jsr pc,outer
after:  halt
        br start
outer:  mov #1,r0
        jsr pc,inner
back:   inc r0
        rts pc
inner:  emt 1
done:   rts pc
handler: mov #5,r1
        rti
monitor: mov #9,r2
        jsr pc,inner2
        go
inner2: rts pc
)";

class SessionStackTest : public SessionTest {
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        Load(Nested);
        PutWords(EmtVector, {Label("handler"), 0});
        PutWords(HaltVector, {Label("monitor"), 0});
    }
    // The frames as "kind:routine:return" with names.
    std::string Frames()
    {
        std::string text;
        for (const CallFrame& f : session.CallStack()) {
            const char* kind = f.Frame.What == StackFrame::Kind::Call ? "call" : f.Frame.What == StackFrame::Kind::Trap ? "trap"
                                                                                                                        : "halt";
            std::string back = std::string(symbols.NameAt(f.Frame.ReturnAddress));
            text += std::string(kind) + ":" + (f.Name.empty() ? WordToText(f.Frame.Routine, '0') : f.Name) + ":" +
                    (back.empty() ? WordToText(f.Frame.ReturnAddress, '0') : back) + " ";
        }
        return text;
    }
};

TEST_F(SessionStackTest, TheStackThroughNestedCallsATrapAndHaltMode)
{
    const struct {
        const char* breakAt;
        const char* frames;
    } cases[] = {
        {"outer", "call:outer:after "},
        {"inner", "call:outer:after call:inner:back "},
        {"handler", "call:outer:after call:inner:back trap:handler:done "},
        {"done", "call:outer:after call:inner:back "},
        {"back", "call:outer:after "},
        {"after", ""},
        {"monitor", "halt:monitor:2006 "}, // the interrupted PC: after the HALT
        {"inner2", "halt:monitor:2006 call:inner2:2026 "},
        {"start", ""},
    };
    for (const auto& c : cases) {
        session.Breakpoints().Clear();
        session.Breakpoints().Add(Label(c.breakAt));
        ASSERT_EQ(session.Run(DebugSession::Unlimited).Kind, StopKind::Breakpoint) << c.breakAt;
        EXPECT_EQ(Frames(), c.frames) << c.breakAt;
    }
}

TEST_F(SessionStackTest, StepOutReturnsFromTheInnermostRoutineAndStepOverRunsACallWhole)
{
    session.Breakpoints().Add(Label("handler"));
    ASSERT_EQ(session.Run(DebugSession::Unlimited).Kind, StopKind::Breakpoint);
    session.Breakpoints().Clear();
    StopReason stop = session.StepOut();
    EXPECT_EQ(stop.Kind, StopKind::StepDone);
    EXPECT_EQ(PC.Word(), Label("done")) << "out of the trap handler";
    EXPECT_EQ(R1.Word(), 5);
    stop = session.StepOut();
    EXPECT_EQ(PC.Word(), Label("back")) << "out of inner";
    stop = session.StepOut();
    EXPECT_EQ(PC.Word(), Label("after")) << "out of outer";
    EXPECT_EQ(session.StepOut().Kind, StopKind::NoFrame);
    EXPECT_EQ(PC.Word(), Label("after"));

    // Step over: a call runs whole, other instructions are one step; a breakpoint inside stops it.
    PC.SetWord(Label("start"));
    session.StepOver();
    EXPECT_EQ(PC.Word(), Label("after"));
    EXPECT_EQ(R0.Word(), 2);
    PC.SetWord(Label("outer"));
    session.StepOver();
    EXPECT_EQ(PC.Word(), Label("outer") + 4);
    session.Breakpoints().Add(Label("done"));
    stop = session.StepOver();
    EXPECT_EQ(stop.Kind, StopKind::Breakpoint);
    EXPECT_EQ(PC.Word(), Label("done"));
    session.Breakpoints().Clear();
    // A pending step out is pursued by later runs when the budget ran out.
    session.Breakpoints().Add(Label("handler"));
    ASSERT_EQ(session.Run(DebugSession::Unlimited).Kind, StopKind::Breakpoint);
    session.Breakpoints().Clear();
    ASSERT_TRUE(session.BeginStepOut());
    EXPECT_TRUE(session.Pursuing());
    EXPECT_EQ(session.Run(8).Kind, StopKind::None);
    EXPECT_EQ(session.Run(DebugSession::Unlimited).Kind, StopKind::StepDone);
    EXPECT_EQ(PC.Word(), Label("done"));
    EXPECT_FALSE(session.Pursuing());
}

TEST_F(SessionStackTest, MarkAndAStackResetPopFrames)
{
    Load(R"(
.radix 16
.org 2000
start:  mov r5,-(sp)
        mov #11,-(sp)
        mov #0D01,-(sp)   ; mark 1
        mov sp,r5
        jsr pc,sub
        mov #2800,sp
        br start
sub:    mov (sp)+,r4      ; the return address taken off the stack by hand
        jmp (r5)          ; through the mark on the stack
)");
    session.Breakpoints().Add(Label("sub"));
    ASSERT_EQ(session.Run(DebugSession::Unlimited).Kind, StopKind::Breakpoint);
    EXPECT_EQ(session.CallStack().size(), 1u);
    session.StepInto(); // the pop of the return address pops the frame
    EXPECT_EQ(session.CallStack().size(), 0u);
}

// What the preview says a step accesses, against the step itself: every byte the step changed
// lies in a predicted write, and a trap is predicted exactly when the step went through a vector.
TEST(StepPreviewTest, PredictedAccessesCoverWhatRandomStepsDid)
{
    std::mt19937 random(27);
    int traps = 0, writes = 0;
    ClearMachine();
    SetRamSize(MaxRamSize);
    for (uint32_t a = 0; a < MemorySize; a += 2)
        PutWord(uint16_t(a), uint16_t(random()));
    for (int round = 0; round < 10000; ++round) {
        WaitLatch = HaltRequest = StepLatch = RttLatch = false;
        for (int i = 0; i < 3; ++i) // a fresh instruction where PC will be
            PutWord(uint16_t(0x3000 + 2 * i + (round & 0x0FFE)), uint16_t(random()));
        for (unsigned n = 0; n < 8; ++n)
            RegisterCell(n).SetWord(uint16_t(0x2000 + (random() & 0x7FFE)));
        PC.SetWord(uint16_t(0x3000 + (round & 0x0FFE)));
        PSW = uint16_t(random() & (round % 4 == 0 ? 0x01FF : 0x00EF));
        ControlRegister.SetWord(ControlAfterReset);
        const StepPreview preview = PreviewStep();
        static uint8_t before[MemorySize + 2];
        std::memcpy(before, Memory, sizeof before);
        uint8_t displayBefore[DisplayRamSize + 2];
        std::memcpy(displayBefore, DisplayRam, sizeof displayBefore);
        const uint16_t pcBefore = PC.Word();
        CpuStep();
        StepPreview after = preview;
        FinishPreview(after);
        ASSERT_TRUE(preview.Executes);
        for (uint32_t a = 0; a < MemorySize; ++a) {
            if (Memory[a] == before[a])
                continue;
            ++writes;
            bool covered = false;
            for (int i = 0; i < after.AccessCount; ++i) {
                const MemoryAccess& m = after.Accesses[i];
                covered = covered || (m.Write && a >= m.Address && a < uint32_t(m.Address) + m.Size);
            }
            ASSERT_TRUE(covered) << std::hex << "opcode " << WordAt(pcBefore) << " at " << pcBefore << " changed " << a;
        }
        // A trap entry's last bus access is its vector's PSW word.
        if (preview.Vector != 0) {
            ++traps;
            EXPECT_EQ(EffectiveAddress, preview.Vector + 2) << std::hex << "opcode " << WordAt(pcBefore);
        }
        // The last access the preview names is the step's last access, where there is one and the
        // instruction stream (PC's fields) comes before it.
        const uint16_t opcode = WordAt(pcBefore);
        const bool pcField = (opcode & 7) == 7 || ((opcode >> 6) & 7) == 7;
        if (preview.Vector == 0 && preview.AccessCount > 0 && !pcField && preview.Instruction != Op::Jsr && preview.Instruction != Op::Jmp &&
            preview.Instruction != Op::Rts && preview.Instruction != Op::Mark) {
            const MemoryAccess& last = preview.Accesses[preview.AccessCount - 1];
            EXPECT_EQ(EffectiveAddress, last.Address) << std::hex << "opcode " << WordAt(pcBefore);
        }
    }
    EXPECT_GT(traps, 1000);
    EXPECT_GT(writes, 1000);
}

} // namespace
