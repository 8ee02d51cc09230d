// Every debugger test starts from a cleared machine with the largest RAM and radix 16, and leaves
// radix 16 behind, since the radix and the machine are shared by all tests of this executable.
#pragma once

#include "MemoryWords.h"
#include "core/Def.h"
#include "debugger/Numbers.h"

#include <gtest/gtest.h>

class DebuggerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ClearMachine();
        SetRamSize(MaxRamSize);
        SetRadix(16);
    }
    void TearDown() override { SetRadix(16); }
};
