// The order of decisions in one processor step: stopped clock, key wake-up, HALT request, the
// `step` latch, WAIT, the reset cost, and the trace trap.
#include <gtest/gtest.h>

#include "CycleMachine.h"

namespace {

using cycle::PutWord;
using cycle::PutWords;

// The HALT vector at 0x0078 holds this address and a zero PSW word, so PC equal to Monitor shows
// that the HALT entry was taken.
constexpr uint16_t Monitor = 0x1000; // where the HALT vector leads
constexpr uint16_t BrNext = 0x0100;  // BR to the following word: a step that only moves PC
// The offset byte 0xFF is -1 word: after the fetch at 0x1000 PC is 0x1002, and the branch takes it
// back to 0x1000.
constexpr uint16_t BrSelf = 0x01FF;

class StepOrder : public ::testing::Test {
protected:
    // The looping tests also call this by hand to begin each case from the same state. It fills
    // four words at 0x2000 with BrNext, so each executed instruction shows as PC growing by 2.
    void SetUp() override
    {
        cycle::FreshMachine();
        PutWords(0x0078, {Monitor, 0x0000});
        PutWord(Monitor, BrSelf);
        SP.SetWord(0x2400);
        PC.SetWord(0x2000);
        PutWords(0x2000, {BrNext, BrNext, BrNext, BrNext});
        // Marker values: the HALT entry saves PC in CPC, so a CPC still at 0x1111 proves that no
        // entry took place.
        CPC = 0x1111;
        CPS = 0x2222;
    }
};

TEST_F(StepOrder, StoppedClockCostsTimeAndChangesNothing)
{
    // The clock is stopped while bit 0x0400 is clear. Bit 0x0800 selects the cost of a step, 1
    // when set and 8 when clear, and a stopped step is charged by the same rule.
    ControlRegister.SetWord(0x0100);
    EXPECT_EQ(CpuStep(), 8);
    ControlRegister.SetWord(0x0900);
    EXPECT_EQ(CpuStep(), 1);
    EXPECT_EQ(PC.Word(), 0x2000);
    EXPECT_EQ(ControlRegister.Word(), 0x0900);
    EXPECT_EQ(SP.Word(), 0x2400);
}

TEST_F(StepOrder, HeldKeyRestartsTheClock)
{
    // Either key index alone must be enough. The step that sees it sets 0x0400 in the control
    // register (0x0100 becomes 0x0500) and also runs the instruction at 0x2000, so no step is
    // spent on waking.
    for (int key : {1, 2}) {
        SetUp();
        ControlRegister.SetWord(0x0100);
        (key == 1 ? KeyIndex1 : KeyIndex2) = 77;
        EXPECT_EQ(CpuStep(), 8);
        EXPECT_EQ(ControlRegister.Word(), 0x0500);
        EXPECT_EQ(PC.Word(), 0x2002);
        KeyIndex1 = KeyIndex2 = 0;
    }
}

TEST_F(StepOrder, HaltRequestStaysPendingWhileStopped)
{
    // The stopped clock is decided before the HALT request, so idle steps neither take the request
    // nor drop it.
    ControlRegister.SetWord(0x0100);
    HaltRequest = true;
    CpuStep();
    CpuStep();
    EXPECT_TRUE(HaltRequest);
    EXPECT_EQ(PC.Word(), 0x2000);

    // Once the clock runs, the pending request takes the whole step. The vector's PSW word is 0,
    // so the HaltModeBit found in PSW afterwards is set by the entry itself.
    ControlRegister.SetWord(0x0500);
    CpuStep();
    EXPECT_FALSE(HaltRequest);
    EXPECT_EQ(Opcode, 0x0000);
    EXPECT_EQ(CPC, 0x2000); // the instruction at 0x2000 was never fetched
    EXPECT_EQ(PC.Word(), Monitor);
    EXPECT_EQ(PSW, HaltModeBit);
}

TEST_F(StepOrder, HaltRequestIsDiscardedInHaltMode)
{
    // A request in HALT mode is dropped and not kept for later, and the same step goes on to run
    // the instruction at 0x2000.
    PSW = HaltModeBit;
    HaltRequest = true;
    CpuStep();
    EXPECT_FALSE(HaltRequest);
    EXPECT_EQ(PC.Word(), 0x2002);
    EXPECT_EQ(CPC, 0x1111);
}

TEST_F(StepOrder, HaltRequestIsDiscardedRightAfterStepInstruction)
{
    PSW = HaltModeBit;
    PC.SetWord(0x3000);
    PutWord(0x3000, 0x000C); // step
    // The `step` instruction resumes at CPC with the PSW from CPS. CPS must be without HaltModeBit
    // here, or the later requests would be dropped because of HALT mode and not because of the
    // latch.
    CPC = 0x2000;
    CPS = 0x0000;
    CpuStep();
    EXPECT_TRUE(StepLatch);
    EXPECT_EQ(PC.Word(), 0x2000);

    // The latch protects exactly one instruction: this step drops the request, clears the latch
    // and runs the word at 0x2000.
    HaltRequest = true;
    CpuStep();
    EXPECT_FALSE(HaltRequest);
    EXPECT_FALSE(StepLatch);
    EXPECT_EQ(PC.Word(), 0x2002); // the instruction after `step` ran

    // With the latch gone the same request is honoured before the next fetch, which leaves CPC at
    // 0x2002.
    HaltRequest = true;
    CpuStep();
    EXPECT_EQ(CPC, 0x2002);
    EXPECT_EQ(PC.Word(), Monitor);
}

TEST_F(StepOrder, WaitEndsOnlyOnHaltRequest)
{
    PutWord(0x2000, 0x0001); // WAIT
    EXPECT_EQ(CpuStep(), 8);
    EXPECT_TRUE(WaitLatch);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(CpuStep(), 8);
    // A held key restarts a stopped clock but does not end WAIT. PC already points past the WAIT,
    // so the HALT entry below saves 0x2002 and a return would not wait again.
    KeyIndex1 = 5;
    CpuStep();
    EXPECT_TRUE(WaitLatch);
    EXPECT_EQ(PC.Word(), 0x2002);

    HaltRequest = true;
    CpuStep();
    EXPECT_FALSE(WaitLatch);
    EXPECT_EQ(CPC, 0x2002);
    EXPECT_EQ(PC.Word(), Monitor);
}

// In HALT mode the request is discarded but still ends the wait.
TEST_F(StepOrder, WaitInHaltModeEndsAndRunsTheNextInstruction)
{
    PSW = HaltModeBit;
    PutWord(0x2000, 0x0001); // WAIT
    CpuStep();
    CpuStep();
    // The first step runs WAIT and the second idles. This third one drops the request, leaves the
    // wait and runs the word at 0x2002, which gives PC 0x2004.
    HaltRequest = true;
    CpuStep();
    EXPECT_FALSE(WaitLatch);
    EXPECT_FALSE(HaltRequest);
    EXPECT_EQ(PC.Word(), 0x2004);
    EXPECT_EQ(CPC, 0x1111);
}

TEST_F(StepOrder, ResetInstructionMultipliesTheNextCost)
{
    struct Case {
        uint16_t control;
        int32_t costs[3];
    };
    // RESET itself has the normal cost, the following step costs eight times as much (8 * 8 = 64,
    // or 1 * 8 = 8), and the third is normal again. Three instructions of one word each end at
    // 0x2006.
    const Case cases[] = {{0x0500, {8, 64, 8}}, {0x0D00, {1, 8, 1}}};
    for (const Case& c : cases) {
        SetUp();
        ControlRegister.SetWord(c.control);
        PutWord(0x2000, 0x0005); // RESET
        const uint16_t psw = PSW = 0x000F;
        for (int32_t cost : c.costs)
            EXPECT_EQ(CpuStep(), cost) << cycle::Hex(c.control);
        EXPECT_EQ(PSW, psw);
        EXPECT_EQ(ControlRegister.Word(), c.control);
        EXPECT_EQ(PC.Word(), 0x2006);
    }
}

// The trace trap follows the T bit that the instruction left; a trap of the instruction's own
// replaces it, and RTT puts it off by one instruction.
TEST(Trace, Cases)
{
    using cycle::StepCase;
    // Each vector v leads to 0x1000 + v with PSW 0.
    // clang-format off
    const cycle::Words vectors = {{0x0004, 0x1004}, {0x0008, 0x1008}, {0x000C, 0x100C},
                                  {0x0010, 0x1010}};
    // clang-format on
    auto with = [&](cycle::Words code) {
        // Every case gets all four vectors, so a trap through the wrong one shows as a different
        // PC instead of a jump to 0.
        code.insert(code.end(), vectors.begin(), vectors.end());
        return code;
    };
    // Each case gives the registers R0 to PC, PSW and memory before, the number of steps, and the
    // state after. A single trap moves SP from 0x2400 to 0x23FC, with the old PSW at 0x23FE and
    // the old PC at 0x23FC; a second trap would lower SP further. RTI first pops its frame, so the
    // trace trap pushes the same two words back.
    const StepCase cases[] = {
        {"T set: trap after the instruction",
         {{0, 0, 0, 0, 0, 0, 0x2400, 0x2000}, 0x0010, 0, 0, with({{0x2000, BrNext}})},
         1,
         {{0, 0, 0, 0, 0, 0, 0x23FC, 0x100C}, 0, 0, 0, {{0x23FE, 0x0010}, {0x23FC, 0x2002}}}},
        {"own trap replaces the trace trap",
         {{0, 0, 0, 0, 0, 0, 0x2400, 0x2000}, 0x0010, 0, 0, with({{0x2000, 0x0004}})}, // IOT
         1,
         {{0, 0, 0, 0, 0, 0, 0x23FC, 0x1010}, 0, 0, 0, {{0x23FE, 0x0010}, {0x23FC, 0x2002}}}},
        {"RTI loading T traps at once",
         {{0, 0, 0, 0, 0, 0, 0x23FC, 0x2000}, 0, 0, 0, with({{0x2000, 0x0002}, {0x23FC, 0x3000}, {0x23FE, 0x0010}})},
         1,
         {{0, 0, 0, 0, 0, 0, 0x23FC, 0x100C}, 0, 0, 0, {{0x23FE, 0x0010}, {0x23FC, 0x3000}}}},
        {"RTT loading T: no trap after itself",
         {{0, 0, 0, 0, 0, 0, 0x23FC, 0x2000}, 0, 0, 0, with({{0x2000, 0x0006}, {0x23FC, 0x3000}, {0x23FE, 0x0010}})},
         1,
         {{0, 0, 0, 0, 0, 0, 0x2400, 0x3000}, 0x0010, 0, 0, {}}},
        {"RTT loading T: trap after the next instruction",
         {{0, 0, 0, 0, 0, 0, 0x23FC, 0x2000},
          0,
          0,
          0,
          with({{0x2000, 0x0006}, {0x23FC, 0x3000}, {0x23FE, 0x0010}, {0x3000, BrNext}})},
         2,
         {{0, 0, 0, 0, 0, 0, 0x23FC, 0x100C}, 0, 0, 0, {{0x23FE, 0x0010}, {0x23FC, 0x3002}}}},
        {"JMP R0 with T: only the trap through 4",
         {{0, 0, 0, 0, 0, 0, 0x2400, 0x2000}, 0x0010, 0, 0, with({{0x2000, 0x0040}})},
         1,
         {{0, 0, 0, 0, 0, 0, 0x23FC, 0x1004}, 0, 0, 0, {{0x23FE, 0x0010}, {0x23FC, 0x2002}}}},
    };
    for (const StepCase& c : cases)
        cycle::RunCase(c);
}

} // namespace
