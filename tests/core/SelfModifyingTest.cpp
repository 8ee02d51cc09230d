// Memory changed under the processor is seen by the next step, however it was changed: by the
// instruction before, by the instruction itself, or from outside between steps (an edit, a loaded
// image or state). Each case runs through single steps, the run loop and the run slice alike.
#include "StepRunners.h"
#include "core/Bus.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "CycleMachine.h"

namespace {

using cycle::PutWords;
using cycle::WordAt;

void Start()
{
    cycle::FreshMachine();
    PC.SetWord(0x2000);
}

TEST(SelfModifying, AnInstructionRewritesTheNextOne)
{
    for (const auto& [name, run] : Runners()) {
        Start();
        // mov r1,(r2): a plain instruction, so the run loop keeps PC in hand across it.
        PutWords(0x2000, {0x104A, 0x0A80}); // the inc r0 after it becomes inc r3
        R1.SetWord(0x0A83);
        R2.SetWord(0x2002);
        run(2);
        EXPECT_EQ(R0.Word(), 0) << name;
        EXPECT_EQ(R3.Word(), 1) << name;
        EXPECT_EQ(PC.Word(), 0x2004) << name;
    }
}

TEST(SelfModifying, AnInstructionRewritesItself)
{
    for (const auto& [name, run] : Runners()) {
        Start();
        // mov r1,-(r2) writes over its own word, then br back to it runs the new word.
        PutWords(0x2000, {0x1062, 0x01FE});
        R1.SetWord(0x0A83); // inc r3
        R2.SetWord(0x2002);
        run(3);
        EXPECT_EQ(WordAt(0x2000), 0x0A83) << name;
        EXPECT_EQ(R3.Word(), 1) << name;
        EXPECT_EQ(PC.Word(), 0x2002) << name;
    }
}

TEST(SelfModifying, AnImmediateWordWrittenByTheInstructionBefore)
{
    for (const auto& [name, run] : Runners()) {
        Start();
        // mov #7,@#0x2008 then add #1,r0: the first writes the second's immediate word.
        PutWords(0x2000, {0x15DF, 0x0007, 0x2008, 0x65C0, 0x0001});
        run(2);
        EXPECT_EQ(R0.Word(), 7) << name;
    }
}

// What the debugger's edits and a loaded image or state do: memory and registers written from
// outside between two runs.
TEST(SelfModifying, MemoryWrittenBetweenRunsIsSeen)
{
    for (const auto& [name, run] : Runners()) {
        Start();
        PutWords(0x2000, {0x0A80, 0x0A80, 0x0A80}); // inc r0 three times
        run(1);
        EXPECT_EQ(R0.Word(), 1) << name;
        // An edit of the instruction about to run, as the debugger's assembly stores it.
        EffectiveAddress = 0x2002;
        ReadLocation().SetWord(0x0A81); // inc r1
        run(1);
        EXPECT_EQ(R1.Word(), 1) << name;
        // A whole new memory and register set, as a loaded state brings it.
        std::memset(Memory + RomEnd, 0, MemorySize - RomEnd);
        PutWords(0x3000, {0x0A82}); // inc r2
        PC.SetWord(0x3000);
        run(1);
        EXPECT_EQ(R2.Word(), 1) << name;
        EXPECT_EQ(R0.Word(), 1) << name;
    }
}

} // namespace
