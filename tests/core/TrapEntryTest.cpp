// The trap entry: two pushes through -(SP), then PC and PSW from the vector. Pushes that land in ROM,
// above RamTop or in the display memory go where the write decode sends them.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "CycleMachine.h"

namespace {

using cycle::Hex;
using cycle::PutWord;
using cycle::WordAt;

struct TrapCase {
    const char* name;
    uint16_t sp;
    uint16_t ramSize;
    uint16_t expectedSp;
    cycle::Words memory;  // words of Memory expected to change
    cycle::Words display; // [index, word] of DisplayRam expected to change
};

TEST(TrapEntry, Pushes)
{
    // EMT at 0x2000 traps through 0x0018: PSW 0x00AB and PC 0x2002 are pushed in that order.
    const TrapCase cases[] = {
        {"RAM", 0x2400, 0xC000, 0x23FC, {{0x23FE, 0x00AB}, {0x23FC, 0x2002}}, {}},
        {"both pushes into ROM are lost", 0x2000, 0xC000, 0x1FFC, {}, {}},
        {"second push into ROM is lost", 0x2002, 0xC000, 0x1FFE, {{0x2000, 0x00AB}}, {}},
        // The PSW goes to the even word below the odd SP, the PC to the odd address itself,
        // overwriting the PSW's low byte with its high byte.
        {"odd SP", 0x2403, 0xC000, 0x23FF, {{0x23FE, 0x0200}, {0x2400, 0x0020}}, {}},
        {"first push above RamTop is lost", 0x2802, 0x0800, 0x27FE, {{0x27FE, 0x2002}}, {}},
        {"pushes into the display memory", 0x0084, 0xC000, 0x0080, {}, {{2, 0x00AB}, {0, 0x2002}}},
        {"SP wraps below 0", 0x0000, 0xC000, 0xFFFC, {}, {}},
    };
    for (const TrapCase& c : cases) {
        SCOPED_TRACE(c.name);
        cycle::FreshMachine();
        SetRamSize(c.ramSize);
        PutWord(0x0018, 0x3001);
        PutWord(0x001A, 0x01E5);
        PutWord(0x2000, 0x8800);
        SP.SetWord(c.sp);
        PC.SetWord(0x2000);
        PSW = 0x00AB;
        std::vector<uint8_t> memory(Memory, Memory + sizeof Memory);
        std::vector<uint8_t> display(DisplayRam, DisplayRam + sizeof DisplayRam);
        for (auto [address, word] : c.memory) {
            memory[address] = uint8_t(word);
            memory[address + 1] = uint8_t(word >> 8);
        }
        for (auto [index, word] : c.display) {
            display[index] = uint8_t(word);
            display[index + 1] = uint8_t(word >> 8);
        }

        CpuStep();

        EXPECT_EQ(Hex(SP.Word()), Hex(c.expectedSp));
        EXPECT_EQ(Hex(PC.Word()), Hex(0x3000)); // bit 0 of the vector's PC dropped
        EXPECT_EQ(Hex(PSW), Hex(0x01E5));       // all 16 bits, HALT mode included
        EXPECT_TRUE(std::memcmp(memory.data(), Memory, sizeof Memory) == 0);
        EXPECT_TRUE(std::memcmp(display.data(), DisplayRam, sizeof DisplayRam) == 0);
        for (auto [address, word] : c.memory)
            EXPECT_EQ(Hex(WordAt(address)), Hex(word)) << "at " << Hex(address);
    }
}

// The software traps name their vectors; the low byte of EMT and TRAP is not interpreted.
TEST(TrapEntry, TrapInstructions)
{
    struct Case {
        uint16_t opcode;
        uint16_t vector;
    };
    // clang-format off
    const Case cases[] = {{0x0003, 0x000C}, {0x0004, 0x0010}, {0x8800, 0x0018}, {0x88FF, 0x0018},
                          {0x8900, 0x001C}, {0x89FF, 0x001C}, {0x0007, 0x0008}};
    // clang-format on
    for (const Case& c : cases) {
        cycle::RunCase({"opcode " + Hex(c.opcode),
                        {{1, 2, 3, 4, 5, 6, 0x2400, 0x2000},
                         0x00EF,
                         0,
                         0,
                         {{0x2000, c.opcode}, {c.vector, 0x3000}, {uint16_t(c.vector + 2), 0x0107}}},
                        1,
                        {{1, 2, 3, 4, 5, 6, 0x23FC, 0x3000}, 0x0107, 0, 0, {{0x23FE, 0x00EF}, {0x23FC, 0x2002}}}});
    }
}

} // namespace
