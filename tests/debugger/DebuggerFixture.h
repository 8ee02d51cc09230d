// Every debugger test starts from a cleared machine with the largest RAM and radix 16, and leaves
// radix 16 behind, since the radix and the machine are shared by all tests of this executable.
#pragma once

#include "core/Def.h"
#include "debugger/Numbers.h"

#include <gtest/gtest.h>

class DebuggerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ClearMachine();
        RamSize = MaxRamSize;
        RamTop = uint16_t(RomEnd + MaxRamSize - 1);
        SetRadix(16);
    }
    void TearDown() override { SetRadix(16); }

    static void PutWords(uint16_t address, std::initializer_list<uint16_t> words)
    {
        for (uint16_t w : words) {
            Memory[address] = uint8_t(w);
            Memory[address + 1] = uint8_t(w >> 8);
            address = uint16_t(address + 2);
        }
    }
    static uint16_t MemoryWord(uint16_t address) { return uint16_t(Memory[address] | Memory[address + 1] << 8); }
};
