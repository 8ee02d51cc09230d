// A state file written by the first version of the format, kept in the tests: every later version
// must load it and save it back byte for byte, so that a change to how the machine's variables are
// listed can never move, drop or reorder a field of the layout.
#include "core/Def.h"
#include "state/MachineState.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// The ROM image the saved file was made with.
void PutRom()
{
    for (uint32_t a = 0; a < RomEnd; ++a)
        Memory[a] = uint8_t(a * 31 + 7);
}

// The machine the file holds: every saved variable set apart from its cleared value, so that a field
// read or written at the wrong place shows.
void MakeSavedMachine()
{
    ClearMachine();
    SetRamSize(0x1000);
    PutRom();
    for (uint32_t a = RomEnd; a < RomEnd + 0x1000u; ++a)
        Memory[a] = uint8_t(a * 13 + (a >> 8));
    Memory[MemorySize] = 0xA1;
    Memory[MemorySize + 1] = 0xA2;
    for (int i = 0; i < DisplayRamSize + 2; ++i)
        DisplayRam[i] = uint8_t(0x40 + i);
    for (int i = 0; i < 16; ++i)
        RegisterBytes[i] = uint8_t(0x11 * (i + 1));
    PSW = 0x00E5;
    CPC = 0x1234;
    CPS = 0x0107;
    Opcode = 0x6001;
    EffectiveAddress = 0x2ABC;
    SizeMask = 0xFFFF;
    KeyboardPort.SetWord(0x0F01);
    WriteOnlyRegister.SetWord(0x0F02);
    ControlRegister.SetWord(0x0D00);
    ZeroCell.SetWord(0x0F04);
    DiscardCell.SetWord(0x0F05);
    WaitLatch = true;
    HaltRequest = false;
    StepLatch = true;
    ResetLatch = false;
    RttLatch = true;
    EmulationPaused = true;
    KeyIndex1 = 5;
    KeyIndex2 = 17;
    RunBudget = -123456789012;
    SkipTicks = 3;
    TraceCount = 5000000;
    BreakAddress = 0x7776;
}

std::vector<uint8_t> SavedFile()
{
    const char* source = std::getenv("PV27_SOURCE_DIR");
    std::ifstream in(std::string(source ? source : ".") + "/tests/state/data/machine-v1.pv27state",
                     std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(SavedStateFile, SavesTheSameBytesAndLoadsBackToThem)
{
    const std::vector<uint8_t> file = SavedFile();
    ASSERT_EQ(file.size(), StateHeaderSize + StateFixedPayloadSize + 0x1000);

    MakeSavedMachine();
    EXPECT_TRUE(SaveMachineState() == file) << "the layout of the saved machine changed";

    ClearMachine();
    SetRamSize(0x1000);
    PutRom();
    ASSERT_TRUE(LoadMachineState(file, false).Ok());
    EXPECT_TRUE(SaveMachineState() == file) << "loading and saving again changed the bytes";
}

// The in-memory snapshot holds every variable, also those a state file leaves out, and a cleared
// machine is the program-start machine whatever ran before.
TEST(SavedStateFile, SnapshotRestoresTheWholeMachineAndClearingResetsIt)
{
    MakeSavedMachine();
    CpuSpeed = 7;
    std::vector<uint8_t> snapshot;
    SaveMachine(snapshot);

    ClearMachine();
    EXPECT_EQ(RamSize, MinRamSize);
    EXPECT_EQ(RamTop, RomEnd + MinRamSize - 1);
    EXPECT_EQ(SizeMask, 0xFFFE);
    EXPECT_EQ(CpuSpeed, 1000);
    EXPECT_EQ(TraceCount, -1);
    EXPECT_EQ(BreakAddress, -1);
    EXPECT_FALSE(WaitLatch || EmulationPaused);
    EXPECT_EQ(DiscardCell.Word(), 0);
    EXPECT_EQ(Memory[MemorySize + 1], 0);
    std::vector<uint8_t> cleared;
    SaveMachine(cleared);
    EXPECT_EQ(cleared.size(), snapshot.size());

    EXPECT_FALSE(RestoreMachine(std::vector<uint8_t>(snapshot.begin(), snapshot.end() - 1)));
    std::vector<uint8_t> unchanged;
    SaveMachine(unchanged);
    EXPECT_TRUE(unchanged == cleared);

    ASSERT_TRUE(RestoreMachine(snapshot));
    EXPECT_EQ(CpuSpeed, 7);
    EXPECT_EQ(RamTop, RomEnd + 0x1000 - 1);
    EXPECT_TRUE(SaveMachineState() == SavedFile());
}

// A Machine snapshot (the debugger's history) holds the machine but not how it is run: restoring it
// brings back memory, processor and keys, and leaves the run control and the settings as they are.
TEST(SavedStateFile, MachineSnapshotLeavesTheRunControlAlone)
{
    MakeSavedMachine();
    std::vector<uint8_t> snapshot;
    SaveMachine(snapshot, Snapshot::Machine);
    std::vector<uint8_t> whole;
    SaveMachine(whole);
    EXPECT_LT(snapshot.size(), whole.size());

    Memory[RomEnd + 0x0FFF] ^= 0xFF;
    PSW = 0;
    KeyIndex2 = 0;
    RunBudget = 5;
    SkipTicks = 1;
    TraceCount = 9;
    BreakAddress = 0x2000;
    EmulationPaused = false;
    CpuSpeed = 3;
    ASSERT_TRUE(RestoreMachine(snapshot, Snapshot::Machine));
    EXPECT_EQ(Memory[RomEnd + 0x0FFF], uint8_t((RomEnd + 0x0FFF) * 13 + ((RomEnd + 0x0FFF) >> 8)));
    EXPECT_EQ(PSW, 0x00E5);
    EXPECT_EQ(KeyIndex2, 17);
    EXPECT_EQ(RunBudget, 5);
    EXPECT_EQ(SkipTicks, 1);
    EXPECT_EQ(TraceCount, 9);
    EXPECT_EQ(BreakAddress, 0x2000);
    EXPECT_FALSE(EmulationPaused);
    EXPECT_EQ(CpuSpeed, 3);

    // Taken with another RAM size: refused, nothing changed.
    SetRamSize(0x0800);
    PSW = 0;
    EXPECT_FALSE(RestoreMachine(snapshot, Snapshot::Machine));
    EXPECT_EQ(PSW, 0);
    EXPECT_EQ(RamSize, 0x0800);
}

} // namespace
