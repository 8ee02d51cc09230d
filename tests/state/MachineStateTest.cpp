#include "MemoryWords.h"
#include "core/Cpu.h"
#include "core/Def.h"
#include "state/Crc32.h"
#include "state/MachineState.h"
#include "state/StateFile.h"

#include <gtest/gtest.h>
#include <limits>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Every variable of the machine, compared as a whole.
struct Snapshot {
    std::vector<uint8_t> Bytes;

    static Snapshot Take()
    {
        Snapshot s;
        SaveMachine(s.Bytes);
        return s;
    }
    bool operator==(const Snapshot&) const = default;
};

// A program that keeps changing registers, RAM and the display memory, and reads the keyboard.
void LoadBusyProgram()
{
    PutWords(0x0000, {0x1000, 0x0000});
    PutWords(0x1000, {
                         0x15C6, 0x2400, // mov #0x2400, sp
                         0x0A80,         // inc r0
                         0x6001,         // add r0, r1
                         0x1042,         // mov r1, r2
                         0x45C2, 0xFC01, // bic #0xFC01, r2
                         0x1072, 0x2000, // mov r1, 0x2000(r2)
                         0x905F, 0x0088, // movb r1, @#0x0088
                         0x17C3, 0x0100, // mov @#0x0100, r3 (the keyboard port)
                         0x005F, 0x1004, // jmp @#0x1004
                     });
}

void RunTicks(int ticks)
{
    for (int t = 0; t < ticks; ++t) {
        KeyIndex1 = (t % 7 == 3) ? 5 : 0; // keys come and go as the run goes on
        RunSlice([] { EmulationPaused = true; });
    }
}

class MachineStateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ClearMachine();
        SetRamSize(0x1000);
        LoadBusyProgram();
        CpuReset();
        RunTicks(37);
        TraceCount = 5000000;
        BreakAddress = 0x7777;
        state = SaveMachineState();
    }

    void TearDown() override { std::filesystem::remove_all(folder); }

    std::filesystem::path Folder()
    {
        folder = std::filesystem::temp_directory_path() /
                 ("pv27-state-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder);
        return folder;
    }

    static void SetU32(std::vector<uint8_t>& bytes, size_t at, uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            bytes[at + i] = uint8_t(v >> (8 * i));
    }

    std::vector<uint8_t> state;
    std::filesystem::path folder;
};

TEST_F(MachineStateTest, LoadingAndRunningOnRepeatsTheSavedMachineExactly)
{
    for (int m : {1, 13, 120}) {
        SCOPED_TRACE("ticks after the save: " + std::to_string(m));
        ASSERT_TRUE(LoadMachineState(state, false).Ok());
        RunTicks(m);
        const Snapshot first = Snapshot::Take();
        // Something else happens in between: the machine is changed all over.
        RunTicks(50);
        std::memset(DisplayRam, 0x55, sizeof DisplayRam);
        HaltRequest = true;
        RunBudget = -999;
        ASSERT_TRUE(LoadMachineState(state, false).Ok());
        RunTicks(m);
        EXPECT_TRUE(Snapshot::Take() == first);
    }
    // The run really changed the machine, and saving again gives the same bytes.
    ASSERT_TRUE(LoadMachineState(state, false).Ok());
    EXPECT_EQ(SaveMachineState(), state);
    RunTicks(10);
    EXPECT_NE(SaveMachineState(), state);
}

TEST_F(MachineStateTest, RefusedStatesLeaveTheMachineAsItWas)
{
    struct Case {
        const char* Name;
        std::vector<uint8_t> Bytes;
        StateProblem Problem;
    };
    std::vector<Case> cases;
    cases.push_back({"empty", {}, StateProblem::NotAState});
    cases.push_back({"a picture", {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13}, StateProblem::NotAState});
    for (size_t cut : {size_t(8), size_t(19), size_t(20), size_t(100), state.size() - 1}) {
        cases.push_back({"cut", std::vector<uint8_t>(state.begin(), state.begin() + long(cut)), StateProblem::Truncated});
    }
    std::vector<uint8_t> flipped = state;
    flipped[StateHeaderSize + 40] ^= 0x01;
    cases.push_back({"one bit flipped", flipped, StateProblem::Corrupt});
    std::vector<uint8_t> longer = state;
    longer.push_back(0);
    cases.push_back({"a byte too many", longer, StateProblem::Corrupt});
    std::vector<uint8_t> newer = state;
    SetU32(newer, 8, StateFormatVersion + 1);
    cases.push_back({"newer version", newer, StateProblem::NewerVersion});

    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Name) + ", " + std::to_string(c.Bytes.size()) + " bytes");
        RunTicks(3);
        const Snapshot before = Snapshot::Take();
        const StateCheck check = LoadMachineState(c.Bytes, true);
        EXPECT_EQ(check.Problem, c.Problem);
        EXPECT_FALSE(check.Message.empty());
        EXPECT_TRUE(Snapshot::Take() == before);
    }
}

// The run control a state brings, with a right checksum: only what a run can leave behind loads;
// anything else would freeze the machine (a budget of years, skipped ticks of months) or stop it
// where nothing can be shown.
TEST_F(MachineStateTest, RunControlOutsideWhatARunProducesIsRefused)
{
    struct Case {
        const char* Name;
        size_t Offset; // in the payload: budget 58 (8 bytes), skipped ticks 66, trace count 70, breakpoint 74
        int64_t Value;
        bool Loads;
    };
    constexpr int64_t Int32Max = std::numeric_limits<int32_t>::max(), Int32Min = std::numeric_limits<int32_t>::min();
    const Case cases[] = {
        {"a tick's worth at the largest speed", 58, Int32Max, true},
        {"a debt as large", 58, Int32Min, true},
        {"a budget of 2^62", 58, int64_t(1) << 62, false},
        {"the largest budget", 58, std::numeric_limits<int64_t>::max(), false},
        {"the smallest budget", 58, std::numeric_limits<int64_t>::min(), false},
        {"the debug window's 30 skipped ticks", 66, 30, true},
        {"31 skipped ticks", 66, 31, false},
        {"the most skipped ticks", 66, Int32Max, false},
        {"negative skipped ticks", 66, -1, false},
        {"no trace count", 70, -1, true},
        {"a trace count run out", 70, 0, true},
        {"a trace count of -2", 70, -2, false},
        {"no breakpoint", 74, -1, true},
        {"a breakpoint at FFFF", 74, 0xFFFF, true},
        {"a breakpoint past the addresses", 74, 0x10000, false},
        {"a breakpoint of -2", 74, -2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        std::vector<uint8_t> bytes = state;
        const size_t size = c.Offset == 58 ? 8 : 4;
        for (size_t i = 0; i < size; ++i)
            bytes[StateHeaderSize + c.Offset + i] = uint8_t(uint64_t(c.Value) >> (8 * i));
        SetU32(bytes, 16, Crc32(bytes.data() + StateHeaderSize, bytes.size() - StateHeaderSize));
        const StateCheck check = CheckMachineState(bytes);
        EXPECT_EQ(check.Ok(), c.Loads) << check.Message;
        if (!c.Loads) {
            EXPECT_EQ(check.Problem, StateProblem::Corrupt);
        }
    }
}

TEST_F(MachineStateTest, OtherRamSizeIsRefusedAndOtherRomOnlyWhenAllowed)
{
    RamSize = 0x0800;
    const Snapshot smaller = Snapshot::Take();
    StateCheck check = LoadMachineState(state, true);
    EXPECT_EQ(check.Problem, StateProblem::OtherRamSize);
    EXPECT_NE(check.Message.find("4096"), std::string::npos) << check.Message;
    EXPECT_TRUE(Snapshot::Take() == smaller);
    RamSize = 0x1000;

    Memory[0x1FF0] ^= 0xFF; // another ROM image
    const Snapshot before = Snapshot::Take();
    check = LoadMachineState(state, false);
    EXPECT_EQ(check.Problem, StateProblem::OtherRom);
    EXPECT_TRUE(Snapshot::Take() == before);
    EXPECT_EQ(CheckMachineState(state).Problem, StateProblem::OtherRom);
    EXPECT_TRUE(LoadMachineState(state, true).Ok());
    EXPECT_EQ(Memory[0x1FF0], 0xFF); // the ROM stays the one in use
}

TEST_F(MachineStateTest, FileRoundTripAndFilesThatAreNoState)
{
    const std::filesystem::path dir = Folder();
    const std::filesystem::path file = dir / "slot.pv27state";
    ASSERT_TRUE(SaveStateFile(file).Ok());
    RunTicks(20);
    ASSERT_TRUE(LoadStateFile(file, false).Ok());
    EXPECT_EQ(SaveMachineState(), state);

    // A save that cannot be written says so (the safe save itself keeps the old file whole).
    EXPECT_EQ(SaveStateFile(dir).Problem, StateProblem::Unreadable);
    EXPECT_EQ(SaveStateFile(dir / "no such folder" / "x").Problem, StateProblem::Unreadable);

    const Snapshot before = Snapshot::Take();
    EXPECT_EQ(LoadStateFile(dir / "missing", false).Problem, StateProblem::Unreadable);
    {
        std::ofstream huge(dir / "huge", std::ios::binary);
        huge << std::string(StateMaxFileSize + 10, 'P');
    }
    EXPECT_EQ(LoadStateFile(dir / "huge", false).Problem, StateProblem::NotAState);
    EXPECT_EQ(LoadStateFile(dir, false).Problem, StateProblem::Unreadable); // a folder
    EXPECT_TRUE(Snapshot::Take() == before);
}

} // namespace
