// What a trace of instructions must hold, found without any observer: the machine is put back
// where the traced run started and run again one plain step at a time, and the address of every
// step that executes an instruction is taken. The tests of the trace compare its lines with it.
#pragma once

#include "core/Cpu.h"
#include "core/Def.h"
#include "debugger/ProcessorState.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

namespace traced {

// The address at the start of each line of a trace in radix 16.
inline std::vector<uint16_t> Addresses(const std::string& text)
{
    std::vector<uint16_t> addresses;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        addresses.push_back(uint16_t(std::stoul(line.substr(0, 4), nullptr, 16)));
    return addresses;
}

// What the instructions change: the registers, PSW and the RAM (the run control is the starter's).
inline std::vector<uint16_t> Processor()
{
    std::vector<uint16_t> words;
    for (unsigned n = 0; n < 8; ++n)
        words.push_back(RegisterCell(n).Word());
    words.push_back(PSW);
    for (unsigned a = RomEnd; a < unsigned(RomEnd + RamSize); a += 2)
        words.push_back(uint16_t(Memory[a] | Memory[a + 1] << 8));
    return words;
}

// The addresses of the instructions that steps plain steps execute from the machine in start
// (SaveMachine's bytes). They must end in the processor the traced run left, which is then put
// back as it was.
inline std::vector<uint16_t> Executed(const std::vector<uint8_t>& start, int64_t steps)
{
    std::vector<uint8_t> after;
    SaveMachine(after);
    const std::vector<uint16_t> ran = Processor();
    EXPECT_TRUE(RestoreMachine(start));
    std::vector<uint16_t> addresses;
    for (int64_t n = 0; n < steps; ++n) {
        if (NextStepExecutes())
            addresses.push_back(PC.Word());
        CpuStep();
    }
    EXPECT_EQ(Processor(), ran) << "the plain steps end elsewhere than the traced run";
    EXPECT_TRUE(RestoreMachine(after));
    return addresses;
}

} // namespace traced
