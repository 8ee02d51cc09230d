// Helpers of the processor-cycle tests: a starting state, a number of steps, an expected state.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "core/Cpu.h"
#include "core/Def.h"
#include "MemoryWords.h"

namespace cycle {

using Words = std::vector<std::pair<uint16_t, uint16_t>>; // [address, word]

using ::PutWord;
using ::PutWords;
using ::WordAt;

// A machine as at program start, with the largest RAM and the clock running slow.
inline void FreshMachine()
{
    ClearMachine();
    SetRamSize(MaxRamSize);
    ControlRegister.SetWord(0x0500);
}

inline void SetRegisters(const std::array<uint16_t, 8>& regs)
{
    for (unsigned n = 0; n < 8; ++n)
        RegisterCell(n).SetWord(regs[n]);
}

struct State {
    std::array<uint16_t, 8> regs{};
    uint16_t psw = 0;
    uint16_t cpc = 0;
    uint16_t cps = 0;
    Words mem; // words stored straight into Memory; on the expected side, the words to check
};

struct StepCase {
    std::string name;
    State initial;
    int steps = 1;
    State expected;
};

inline std::string Hex(unsigned v)
{
    char text[8];
    std::snprintf(text, sizeof text, "0x%04X", v);
    return text;
}

// Loads the case, runs its steps and checks registers, PSW, CPC, CPS, the named words, and that no
// other word of Memory changed.
inline void RunCase(const StepCase& c)
{
    SCOPED_TRACE(c.name);
    FreshMachine();
    SetRegisters(c.initial.regs);
    PSW = c.initial.psw;
    CPC = c.initial.cpc;
    CPS = c.initial.cps;
    for (auto [address, word] : c.initial.mem)
        PutWord(address, word);
    static uint8_t before[sizeof Memory];
    std::memcpy(before, Memory, sizeof Memory);

    for (int i = 0; i < c.steps; ++i)
        CpuStep();

    for (unsigned n = 0; n < 8; ++n)
        EXPECT_EQ(Hex(RegisterCell(n).Word()), Hex(c.expected.regs[n])) << "R" << n;
    EXPECT_EQ(Hex(PSW), Hex(c.expected.psw)) << "PSW";
    EXPECT_EQ(Hex(CPC), Hex(c.expected.cpc)) << "CPC";
    EXPECT_EQ(Hex(CPS), Hex(c.expected.cps)) << "CPS";
    for (auto [address, word] : c.expected.mem) {
        EXPECT_EQ(Hex(WordAt(address)), Hex(word)) << "word at " << Hex(address);
        std::memcpy(before + address, Memory + address, 2);
    }
    for (uint32_t a = 0; a < MemorySize; a += 2)
        if (std::memcmp(before + a, Memory + a, 2) != 0)
            ADD_FAILURE() << "word at " << Hex(a) << " changed to " << Hex(WordAt(a));
}

} // namespace cycle
