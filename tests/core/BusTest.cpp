// The memory map as the processor sees it: what a read of each address gives and where a write to
// it lands, for bytes and words, including odd word accesses at the end of a store.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "CycleMachine.h"
#include "core/Bus.h"

namespace {

using cycle::Hex;

uint8_t PatternByte(uint32_t i) { return uint8_t(i * 5 + 1); }

void SetUpBus(uint16_t ramSize)
{
    cycle::FreshMachine();
    SetRamSize(ramSize);
    for (uint32_t i = 0; i < MemorySize; ++i)
        Memory[i] = PatternByte(i);
    KeyIndex1 = 1; // 0x0006
    KeyIndex2 = 6; // 0x0820
    ControlRegister.SetWord(0x0D5A);
    WriteOnlyRegister.SetWord(0x7777);
}

uint16_t PatternWord(uint32_t a) { return uint16_t(PatternByte(a) | (PatternByte(a + 1) << 8)); }

struct ReadCase {
    uint16_t address;
    bool byte;
    uint16_t ramSize;
    uint16_t expected;
};

TEST(Bus, ReadDecode)
{
    const ReadCase cases[] = {
        {0x0000, false, 0x0800, PatternWord(0x0000)},
        {0x007E, false, 0x0800, PatternWord(0x007E)},
        {0x0080, false, 0x0800, PatternWord(0x0080)}, // display memory is write-only: ROM image
        {0x00FE, false, 0x0800, PatternWord(0x00FE)},
        {0x0100, false, 0x0800, 0x0826},
        {0x0100, true, 0x0800, 0x26},
        {0x0101, true, 0x0800, 0},
        {0x0101, false, 0x0800, 0},
        {0x0102, false, 0x0800, 0}, // the write-only register
        {0x0103, true, 0x0800, 0},
        {0x0104, false, 0x0800, 0x0D5A},
        {0x0104, true, 0x0800, 0x5A},
        {0x0105, true, 0x0800, 0},
        {0x0106, false, 0x0800, 0},
        {0x0107, true, 0x0800, 0},
        {0x0108, false, 0x0800, PatternWord(0x0108)},
        {0x1FFE, false, 0x0800, PatternWord(0x1FFE)},
        {0x1FFF, true, 0x0800, PatternByte(0x1FFF)},
        {0x2000, false, 0x0800, PatternWord(0x2000)},
        {0x2001, true, 0x0800, PatternByte(0x2001)},
        {0x27FE, false, 0x0800, PatternWord(0x27FE)},
        {0x27FF, true, 0x0800, PatternByte(0x27FF)},
        {0x2800, false, 0x0800, 0},
        {0x2800, true, 0x0800, 0},
        {0xDFFE, false, 0x0800, 0},
        {0xDFFE, false, 0xC000, PatternWord(0xDFFE)},
        {0xDFFF, true, 0xC000, PatternByte(0xDFFF)},
        {0xE000, false, 0xC000, 0},
        {0xFFFE, false, 0xC000, 0},
        {0xFFFF, true, 0xC000, 0},
    };
    for (const ReadCase& c : cases) {
        SetUpBus(c.ramSize);
        EffectiveAddress = c.address;
        const Cell cell = ReadLocation();
        const uint16_t got = c.byte ? cell.Byte() : cell.Word();
        EXPECT_EQ(Hex(got), Hex(c.expected))
            << (c.byte ? "byte" : "word") << " read of " << Hex(c.address) << " with RAM " << Hex(c.ramSize);
    }
}

TEST(Bus, KeyboardPortIsRecomputedAtEveryRead)
{
    SetUpBus(0x0800);
    KeyIndex1 = KeyIndex2 = 0;
    EffectiveAddress = 0x0100;
    EXPECT_EQ(ReadLocation().Word(), 0);
    KeyIndex2 = 81;
    EXPECT_EQ(ReadLocation().Word(), 0x11F0);
}

// Every storage the bus can reach, byte by byte, so that a write's whole effect can be compared.
std::map<std::string, std::vector<uint8_t>> Snapshot()
{
    return {
        {"Memory", {Memory, Memory + sizeof Memory}},
        {"DisplayRam", {DisplayRam, DisplayRam + sizeof DisplayRam}},
        {"WriteOnlyRegister", {WriteOnlyRegisterBytes, WriteOnlyRegisterBytes + 2}},
        {"ControlRegister", {ControlRegisterBytes, ControlRegisterBytes + 2}},
        {"KeyboardPort", {KeyboardPortBytes, KeyboardPortBytes + 2}},
        {"ZeroCell", {ZeroCellBytes, ZeroCellBytes + 2}},
    };
}

struct Change {
    const char* store;
    uint32_t index;
    uint8_t value;
};

struct WriteCase {
    uint16_t address;
    bool byte;
    uint16_t value;
    uint16_t ramSize;
    std::vector<Change> changes;
};

TEST(Bus, WriteDecode)
{
    const WriteCase cases[] = {
        {0x0000, false, 0x1234, 0x0800, {}},
        {0x007E, false, 0x1234, 0x0800, {}},
        {0x0080, false, 0x1234, 0x0800, {{"DisplayRam", 0, 0x34}, {"DisplayRam", 1, 0x12}}},
        {0x0081, true, 0x00AB, 0x0800, {{"DisplayRam", 1, 0xAB}}},
        {0x00FE, false, 0xCDEF, 0x0800, {{"DisplayRam", 126, 0xEF}, {"DisplayRam", 127, 0xCD}}},
        // Odd word at the end of the display memory: the second byte lands in its spare byte.
        {0x00FF, false, 0xBEEF, 0x0800, {{"DisplayRam", 127, 0xEF}, {"DisplayRam", 128, 0xBE}}},
        {0x0100, false, 0xFFFF, 0x0800, {}},
        {0x0101, true, 0x00FF, 0x0800, {}},
        {0x0102, false, 0x1234, 0x0800, {{"WriteOnlyRegister", 0, 0x34}, {"WriteOnlyRegister", 1, 0x12}}},
        {0x0102, true, 0x0056, 0x0800, {{"WriteOnlyRegister", 0, 0x56}}},
        {0x0103, true, 0x0056, 0x0800, {}},
        {0x0104, false, 0x0000, 0x0800, {{"ControlRegister", 0, 0x00}, {"ControlRegister", 1, 0x00}}},
        {0x0104, true, 0x0000, 0x0800, {{"ControlRegister", 0, 0x00}}},
        {0x0105, true, 0x0000, 0x0800, {}},
        {0x0106, false, 0x1234, 0x0800, {}},
        {0x0108, false, 0x1234, 0x0800, {}},
        {0x1FFE, false, 0x1234, 0x0800, {}},
        // The first address decides: ROM, although the second byte would be RAM.
        {0x1FFF, false, 0x1234, 0x0800, {}},
        {0x2000, false, 0x1234, 0x0800, {{"Memory", 0x2000, 0x34}, {"Memory", 0x2001, 0x12}}},
        {0x2001, true, 0x0099, 0x0800, {{"Memory", 0x2001, 0x99}}},
        // An odd word at RamTop reaches the byte just above it, which the bus never reads.
        {0x27FF, false, 0x1234, 0x0800, {{"Memory", 0x27FF, 0x34}, {"Memory", 0x2800, 0x12}}},
        {0x2800, false, 0x1234, 0x0800, {}},
        {0xDFFE, false, 0x1234, 0xC000, {{"Memory", 0xDFFE, 0x34}, {"Memory", 0xDFFF, 0x12}}},
        // The last byte of Memory: the second byte lands in the spare byte after the array's end.
        {0xDFFF, false, 0xBEEF, 0xC000, {{"Memory", 0xDFFF, 0xEF}, {"Memory", 0xE000, 0xBE}}},
        {0xE000, false, 0x1234, 0xC000, {}},
        {0xFFFF, true, 0x0012, 0xC000, {}},
    };
    for (const WriteCase& c : cases) {
        SCOPED_TRACE((c.byte ? "byte write to " : "word write to ") + Hex(c.address));
        SetUpBus(c.ramSize);
        auto expected = Snapshot();
        for (const Change& change : c.changes)
            expected[change.store][change.index] = change.value;
        EffectiveAddress = c.address;
        const Cell cell = WriteLocation();
        if (c.byte)
            cell.SetByte(uint8_t(c.value));
        else
            cell.SetWord(c.value);
        const auto actual = Snapshot();
        for (const auto& [store, bytes] : expected) {
            if (actual.at(store) == bytes)
                continue;
            for (size_t i = 0; i < bytes.size(); ++i)
                EXPECT_EQ(Hex(actual.at(store)[i]), Hex(bytes[i])) << store << "[" << i << "]";
        }
    }
}

// Reads and writes of one address reach different storage; a word access that runs past a store's
// end reads back what it wrote, while the byte past the end stays unreachable on its own.
TEST(Bus, OddWordAtTheEndOfAStoreIsConsistent)
{
    SetUpBus(0xC000);
    EffectiveAddress = 0xDFFF;
    WriteLocation().SetWord(0xBEEF);
    EXPECT_EQ(ReadLocation().Word(), 0xBEEF);
    EXPECT_EQ(ReadLocation().Byte(), 0xEF);
    EffectiveAddress = 0xE000;
    EXPECT_EQ(ReadLocation().Word(), 0);
    EXPECT_EQ(WriteLocation().p, DiscardCell.p);

    SetUpBus(0x0800);
    EffectiveAddress = 0x00FF;
    WriteLocation().SetWord(0xBEEF);
    EXPECT_EQ(Hex(ReadLocation().Word()), Hex(PatternWord(0x00FF))); // ROM bytes 0xFF and 0x100
    EffectiveAddress = 0x0100;
    EXPECT_EQ(ReadLocation().Word(), 0x0826);
}

TEST(Bus, AddressTests)
{
    SetUpBus(0x0800);
    EXPECT_TRUE(IsRomAddress(0x0000));
    EXPECT_TRUE(IsRomAddress(0x1FFF));
    EXPECT_FALSE(IsRomAddress(0x2000));
    EXPECT_FALSE(IsRamAddress(0x1FFF));
    EXPECT_TRUE(IsRamAddress(0x2000));
    EXPECT_TRUE(IsRamAddress(0x27FF));
    EXPECT_FALSE(IsRamAddress(0x2800));
    EXPECT_FALSE(IsRamAddress(0xFFFF));
}

} // namespace
