// Helpers of the arithmetic-instruction tests: instruction words placed at CodeStart, a starting
// state, a number of steps and the changes expected from them. Everything a case does not name as
// changed (registers, RAM and ROM words, display memory) must keep its starting value.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/Cpu.h"
#include "core/Def.h"

namespace alu {

constexpr uint16_t CodeStart = 0x2000;
constexpr uint16_t StackStart = 0x4000;
constexpr uint16_t TestRamSize = 0x4000; // RAM 0x2000-0x5FFF
constexpr uint16_t TrapPsw = 0x00E0;     // the status word of every trap vector

// Each trap vector v sends the processor to 0x1000 + v with TrapPsw.
constexpr uint16_t TrapTarget(uint16_t vector) { return uint16_t(0x1000 + vector); }

// Operand fields.
constexpr unsigned Rn(unsigned n) { return n; }
constexpr unsigned Deferred(unsigned n) { return 010 | n; }        // (Rn)
constexpr unsigned PostInc(unsigned n) { return 020 | n; }         // (Rn)+
constexpr unsigned PostIncDeferred(unsigned n) { return 030 | n; } // @(Rn)+
constexpr unsigned PreDec(unsigned n) { return 040 | n; }          // -(Rn)
constexpr unsigned Indexed(unsigned n) { return 060 | n; }         // X(Rn)
constexpr unsigned Immediate = 027;                                // #n
constexpr unsigned Absolute = 037;                                 // @#a

// Instruction words: two fields (source, destination), or a register and a field (the extended
// set), or one field.
constexpr uint16_t Op(uint16_t base, unsigned source, unsigned destination)
{
    return uint16_t(base | (source << 6) | destination);
}
constexpr uint16_t Op(uint16_t base, unsigned destination) { return uint16_t(base | destination); }

struct Reg {
    unsigned n;
    uint16_t value;
};

struct Word {
    uint16_t address;
    uint16_t value;
};

struct Case {
    std::string name{};
    std::vector<uint16_t> code{}; // at CodeStart, where PC starts
    std::vector<Reg> regs{};      // starting values; the rest are 0, SP is StackStart
    uint16_t psw = 0;
    std::vector<Word> mem{};       // stored straight into Memory (ROM or RAM)
    std::vector<Reg> expectRegs{}; // registers that change; PC ends after the code unless named
    uint16_t expectPsw = 0;
    std::vector<Word> expectMem{};     // words of Memory that change
    std::vector<Word> expectDisplay{}; // words of DisplayRam by index that change
    int steps = 1;
};

inline std::string Hex(unsigned v)
{
    char text[12];
    std::snprintf(text, sizeof text, "0x%04X", v);
    return text;
}

inline void PutWord(uint8_t* store, unsigned address, uint16_t value)
{
    store[address] = uint8_t(value);
    store[address + 1] = uint8_t(value >> 8);
}

inline uint16_t WordOf(const uint8_t* store, unsigned address)
{
    return uint16_t(store[address] | (store[address + 1] << 8));
}

// A machine as at program start with the clock running, a RAM of TestRamSize and a vector table.
inline void FreshMachine()
{
    ClearMachine();
    SetRamSize(TestRamSize);
    ControlRegister.SetWord(ControlRunning);
    for (uint16_t vector = 0x0004; vector <= 0x001C; vector += 4) {
        PutWord(Memory, vector, TrapTarget(vector));
        PutWord(Memory, vector + 2u, TrapPsw);
    }
    SP.SetWord(StackStart);
    PC.SetWord(CodeStart);
}

inline void ExpectUnchangedExcept(const char* what, const uint8_t* before, const uint8_t* after, unsigned size,
                                  const std::vector<Word>& changes, std::vector<uint8_t>& expected)
{
    expected.assign(before, before + size);
    for (const Word& w : changes)
        PutWord(expected.data(), w.address, w.value);
    for (unsigned a = 0; a < size; a += 2)
        if (std::memcmp(expected.data() + a, after + a, 2) != 0)
            ADD_FAILURE() << what << " word at " << Hex(a) << " is " << Hex(WordOf(after, a)) << ", expected "
                          << Hex(WordOf(expected.data(), a));
}

inline void RunCase(const Case& c)
{
    SCOPED_TRACE(c.name);
    FreshMachine();
    for (const Reg& r : c.regs)
        RegisterCell(r.n).SetWord(r.value);
    PSW = c.psw;
    for (const Word& w : c.mem)
        PutWord(Memory, w.address, w.value);
    unsigned address = CodeStart;
    for (uint16_t word : c.code) {
        PutWord(Memory, address, word);
        address += 2;
    }
    uint16_t expectRegs[8];
    for (unsigned n = 0; n < 8; ++n)
        expectRegs[n] = RegisterCell(n).Word();
    expectRegs[7] = uint16_t(address);
    for (const Reg& r : c.expectRegs)
        expectRegs[r.n] = r.value;
    const std::vector<uint8_t> memoryBefore(Memory, Memory + MemorySize);
    const std::vector<uint8_t> displayBefore(DisplayRam, DisplayRam + DisplayRamSize);

    for (int i = 0; i < c.steps; ++i)
        CpuStep();

    for (unsigned n = 0; n < 8; ++n)
        EXPECT_EQ(Hex(RegisterCell(n).Word()), Hex(expectRegs[n])) << "R" << n;
    EXPECT_EQ(Hex(PSW), Hex(c.expectPsw)) << "PSW";
    std::vector<uint8_t> expected;
    ExpectUnchangedExcept("Memory", memoryBefore.data(), Memory, MemorySize, c.expectMem, expected);
    ExpectUnchangedExcept("DisplayRam", displayBefore.data(), DisplayRam, DisplayRamSize, c.expectDisplay, expected);
}

inline void RunCases(const std::vector<Case>& cases)
{
    for (const Case& c : cases)
        RunCase(c);
}

} // namespace alu
