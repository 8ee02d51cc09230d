// The debugger's in-place assembly, stored as the list pane stores it, is what the next step runs:
// over the instruction about to run and over one that the running loop has already been through,
// in single steps, the run loop and the run slice alike.
#include "StepRunners.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "core/Cpu.h"
#include "debugger/Numbers.h"
#include "debugger/Pdp11dis.h"

namespace {

void Start(std::initializer_list<uint16_t> words)
{
    ClearMachine();
    SetRamSize(MaxRamSize);
    ControlRegister.SetWord(0x0500);
    SetRadix(16);
    EffectiveAddress = 0x2000;
    for (uint16_t w : words)
        StoreWord(w);
    PC.SetWord(0x2000);
}

// As the list pane does on Enter: assemble at the address, then store the words there.
void AssembleAt(uint16_t address, const std::string& line)
{
    EffectiveAddress = address;
    AsmLine = line;
    ASSERT_EQ(AssembleLine(), AsmError::None) << line;
    EffectiveAddress = address;
    for (int i = 0; i < AsmWordCount; ++i)
        StoreWord(AsmWords[i]);
}

TEST(AssembleAndRun, TheNextInstructionEditedIsRun)
{
    for (const auto& [name, run] : Runners()) {
        Start({0x0A80, 0x0A80, 0x0A80, 0x0A80}); // inc r0 four times
        run(1);
        AssembleAt(0x2002, "mov #1234,r1"); // two words over the second and third inc
        run(2);
        EXPECT_EQ(R1.Word(), 0x1234) << name;
        EXPECT_EQ(R0.Word(), 2) << name;
        EXPECT_EQ(PC.Word(), 0x2008) << name;
    }
}

TEST(AssembleAndRun, AnInstructionAlreadyRunIsRunAsEdited)
{
    for (const auto& [name, run] : Runners()) {
        Start({0x0A80, 0x01FE}); // inc r0; br back to it
        run(6);
        ASSERT_EQ(R0.Word(), 3) << name;
        AssembleAt(0x2000, "inc r1");
        run(4);
        EXPECT_EQ(R0.Word(), 3) << name;
        EXPECT_EQ(R1.Word(), 2) << name;
        EXPECT_EQ(PC.Word(), 0x2000) << name;
    }
}

} // namespace
