// The instruction trace: a line per executed instruction in the run slice, in a fixed layout that
// diff can compare, nothing for steps that execute nothing, its limit, a HALT request, a sink
// that fails, and a run that goes exactly as without the trace.
#include "DebuggerFixture.h"

#include "core/Cpu.h"
#include "debugger/InstructionTrace.h"
#include "debugger/Symbols.h"

#include <sstream>
#include <vector>

namespace {

// mov #3,r0; dec r0; bne back to the dec; then br to itself.
constexpr uint16_t Program[] = {0x15C0, 0x0003, 0x0AC0, 0x02FE, 0x01FF};

class InstructionTraceTest : public DebuggerTest {
protected:
    std::string text;
    InstructionTrace::Sink sink = [this](std::string_view lines) {
        text += lines;
        return true;
    };

    void SetUp() override
    {
        DebuggerTest::SetUp();
        uint16_t a = 0x2000;
        for (uint16_t w : Program) {
            PutWord(a, w);
            a = uint16_t(a + 2);
        }
        PC.SetWord(0x2000);
        ControlRegister.SetWord(ControlRunning);
        CpuSpeed = 1000;
    }
    void TearDown() override
    {
        RunObserver = nullptr;
        DebuggerTest::TearDown();
    }

    // Runs slices until count steps have run, as a counted run of the debug window does.
    void RunSteps(int count, InstructionTrace* trace)
    {
        RunObserver = trace;
        TraceCount = count;
        EmulationPaused = false;
        RunSlice([] { EmulationPaused = true; });
        RunObserver = nullptr;
        if (trace)
            trace->Flush();
    }

    std::vector<std::string> Lines() const
    {
        std::vector<std::string> lines;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }
};

TEST_F(InstructionTraceTest, OneLinePerInstructionWithTheRegistersAfterIt)
{
    InstructionTrace trace(sink);
    RunSteps(8, &trace);
    const std::vector<std::string> lines = Lines();
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(trace.Lines(), 8);
    EXPECT_EQ(lines[0], "2000: 15C0 0003       mov   #3,r0                r0=0003 r1=0000 r2=0000 r3=0000 r4=0000 "
                        "r5=0000 sp=0000 pc=2004 psw=0000 -----");
    EXPECT_EQ(lines[1], "2004: 0AC0            dec   r0                   r0=0002 r1=0000 r2=0000 r3=0000 r4=0000 "
                        "r5=0000 sp=0000 pc=2006 psw=0000 -----");
    // The loop's way through: dec, bne taken twice, then zero falls through to the br.
    const char* const starts[] = {"2000:", "2004:", "2006:", "2004:", "2006:", "2004:", "2006:", "2008:"};
    for (size_t i = 0; i < lines.size(); ++i)
        EXPECT_EQ(lines[i].substr(0, 5), starts[i]) << i;
    EXPECT_NE(lines[6].find("bne   2004"), std::string::npos);
    EXPECT_TRUE(lines[6].ends_with(" pc=2008 psw=0004 --Z--")) << lines[6];
    // Every line has the same columns, so that two traces line up in diff.
    for (const std::string& line : lines)
        EXPECT_EQ(line.size(), lines[0].size());
}

TEST_F(InstructionTraceTest, NamesTargetsWithSymbolsAndFollowsTheRadix)
{
    SymbolTable symbols;
    symbols.Add(0x2004, "again");
    SetRadix(8);
    InstructionTrace trace(sink, InstructionTrace::DefaultLimit, &symbols);
    RunSteps(3, &trace);
    const std::vector<std::string> lines = Lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_TRUE(lines[0].starts_with("020000: 012700 000003         mov   #3,r0")) << lines[0];
    EXPECT_NE(lines[2].find("bne   again "), std::string::npos);
    EXPECT_NE(lines[2].find(" pc=020004 psw=000000 -----"), std::string::npos);
}

TEST_F(InstructionTraceTest, StepsThatExecuteNothingWriteNothing)
{
    InstructionTrace trace(sink);
    ControlRegister.SetWord(0); // the clock stopped, no key held
    RunSteps(5, &trace);
    EXPECT_EQ(trace.Lines(), 0);
    EXPECT_EQ(PC.Word(), 0x2000);
    ControlRegister.SetWord(ControlRunning);
    WaitLatch = true;
    RunSteps(5, &trace);
    EXPECT_EQ(trace.Lines(), 0);
    EXPECT_EQ(text, "");
}

TEST_F(InstructionTraceTest, HaltRequestIsTracedAsTheHaltItExecutes)
{
    InstructionTrace trace(sink);
    HaltRequest = true;
    RunSteps(1, &trace);
    const std::vector<std::string> lines = Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(lines[0].starts_with("2000: 0000            halt  (HALT request)       r0=")) << lines[0];
}

TEST_F(InstructionTraceTest, StopsAtItsLimitWithALastLineSayingSo)
{
    InstructionTrace trace(sink, 3);
    RunSteps(8, &trace);
    const std::vector<std::string> lines = Lines();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[3], "; the trace stops here: its limit of 3 lines is reached");
    EXPECT_TRUE(trace.LimitReached());
    EXPECT_EQ(trace.Lines(), 3);
}

TEST_F(InstructionTraceTest, ARunGoesTheSameWithAndWithoutTheTrace)
{
    InstructionTrace trace(sink);
    RunSteps(7, &trace);
    const uint16_t tracedPc = PC.Word(), tracedR0 = R0.Word(), tracedPsw = PSW;
    const int64_t tracedBudget = RunBudget;
    SetUp();
    RunSteps(7, nullptr);
    EXPECT_EQ(PC.Word(), tracedPc);
    EXPECT_EQ(R0.Word(), tracedR0);
    EXPECT_EQ(PSW, tracedPsw);
    EXPECT_EQ(RunBudget, tracedBudget);
}

TEST_F(InstructionTraceTest, AFailingSinkIsReportedOnce)
{
    int calls = 0;
    InstructionTrace trace([&calls](std::string_view) { return ++calls, false; });
    RunSteps(3, &trace);
    EXPECT_TRUE(trace.Failed());
    EXPECT_FALSE(trace.Flush());
    RunSteps(3, &trace);
    EXPECT_EQ(calls, 1);
}

} // namespace
