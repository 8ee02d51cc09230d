// How long our firmware needs to see a key, measured on the firmware itself, and the key latch's
// minimum hold (keypad/KeyLatch.h) checked against it; then keys pressed and let go with no time
// between, through the latch, typed in full.
#include "FirmwareMachine.h"

#include "core/Cpu.h"
#include "core/Keyboard.h"
#include "keypad/KeyLatch.h"

#include <cstdio>
#include <fstream>
#include <sstream>

namespace firmware {
namespace {

// The address of a label in the rom.sym beside the firmware image, 0 when it is not there.
uint16_t Label(const std::string& name)
{
    std::string path = PV27_ROM_PATH;
    path.replace(path.size() - 3, 3, "sym");
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string address, label;
        if (fields >> address >> label && label == name)
            return uint16_t(std::stoul(address, nullptr, 16));
    }
    return 0;
}

// Counts device time step by step and notes when the main loop reads the keyboard port.
class PortWatch : public StepObserver {
public:
    explicit PortWatch(uint16_t portRead) : portRead(portRead) {}
    void BeforeStep() override
    {
        if (PC.Word() == portRead) {
            reads.push_back({Units, uint16_t(KeyTable[KeyIndex1] | KeyTable[KeyIndex2])});
            if (reads.size() > 1)
                LongestGap = std::max(LongestGap, Units - reads[reads.size() - 2].At);
        }
        // A step costs 1 unit at the fast clock and 8 at the slow one (core/Interpreter.cpp).
        Units += (ControlRegister.Word() & ControlFastClock) ? 1 : 8;
    }
    void AfterStep() override {}

    // The device time of the first port read at or after from that shows pattern.
    int64_t FirstReadShowing(int64_t from, bool keyDown) const
    {
        for (const Read& read : reads)
            if (read.At >= from && (read.Pattern != 0) == keyDown)
                return read.At;
        return -1;
    }
    // The first read after at.
    int64_t NextRead(int64_t at) const
    {
        for (const Read& read : reads)
            if (read.At > at)
                return read.At;
        return -1;
    }

    int64_t Units = 0;
    int64_t LongestGap = 0;

private:
    struct Read {
        int64_t At;
        uint16_t Pattern;
    };
    uint16_t portRead;
    std::vector<Read> reads;
};

class KeyScanTest : public FirmwareTest {};

TEST_F(KeyScanTest, TheLatchHoldsAKeyLongerThanTheFirmwareTakesToSeeAndHandleIt)
{
    const uint16_t mainLoop = Label("main_loop");
    ASSERT_NE(mainLoop, 0);
    PortWatch watch(uint16_t(mainLoop + 4)); // after "jsr pc,track_shift": "mov @#100,r0"
    Run(30);
    RunObserver = &watch;
    // Each key down from one slice to the next: when the firmware first sees it, and when it reads
    // the port again once it has handled it. A line is typed, then computed, edited and cleared.
    int64_t longestToSee = 0, longestToComeBack = 0;
    // The last key comes after the firmware has stopped its clock, waiting for keys.
    const int keys[] = {26, 27, 28, 21, 22, 23, 16, 17, 18, 31, 32, 34, 29, 24, 19, 30, 15, 4, 5, 39, 13, 12, 26};
    for (int key : keys) {
        if (&key == &keys[std::size(keys) - 1])
            Run(1000);
        const int64_t down = watch.Units;
        KeyIndex2 = key;
        Run(10);
        const int64_t seen = watch.FirstReadShowing(down, true);
        ASSERT_GE(seen, 0) << "key " << key;
        longestToSee = std::max(longestToSee, seen - down);
        longestToComeBack = std::max(longestToComeBack, watch.NextRead(seen) - down);
        const int64_t up = watch.Units;
        KeyIndex2 = 0;
        Run(10);
        longestToSee = std::max(longestToSee, watch.FirstReadShowing(up, false) - up);
    }
    RunObserver = nullptr;
    // The firmware waits for keys at the slow clock (8 units a step) and handles them at the fast
    // one (1 unit a step); the numbers below cover both.
    std::printf("key scan: at most %lld units between two reads of the port; a key seen within %lld units, "
                "handled and the port read again within %lld; the latch's minimum is %lld\n",
                static_cast<long long>(watch.LongestGap), static_cast<long long>(longestToSee),
                static_cast<long long>(longestToComeBack), static_cast<long long>(KeyLatch::MinHoldUnits));
    // Down long enough to be seen, and down plus up long enough for the firmware to handle it and
    // look at the port again before the next key.
    EXPECT_GE(KeyLatch::MinHoldUnits, 2 * longestToSee);
    EXPECT_GE(2 * KeyLatch::MinHoldUnits, longestToComeBack + watch.LongestGap);
}

class LatchedTypingTest : public FirmwareTest {
protected:
    void SetUp() override
    {
        FirmwareTest::SetUp();
        KeyLatch::Clear();
        Run(30);
    }
    void TearDown() override { KeyLatch::Clear(); }

    static void RunLatched(int slices)
    {
        for (int i = 0; i < slices; ++i)
            KeyLatch::RunSlice([] {});
    }
};

TEST_F(LatchedTypingTest, KeysPressedAndLetGoWithNoTimeBetweenAllReachTheFirmware)
{
    struct Case {
        const char* Name;
        std::vector<int> Keys;
        std::string Shown;
        int32_t Speed;
    };
    const Case cases[] = {
        {"ten digits", {26, 27, 28, 21, 22, 23, 16, 17, 18, 31}, "1234567890", 1000},
        {"the same key again", {26, 26, 26, 27, 27}, "11122", 1000},
        {"a slower CpuSpeed", {26, 27, 28}, "123", 250},
        {"a faster CpuSpeed", {28, 28, 27}, "332", 20000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        SetUp();
        CpuSpeed = c.Speed;
        for (int key : c.Keys) {
            KeyLatch::Press(KeyLatch::Keyboard, key);
            KeyLatch::Release(KeyLatch::Keyboard);
        }
        const int slicesPerKey = int(2 * KeyLatch::MinHoldUnits / c.Speed) + 2;
        RunLatched(slicesPerKey * int(c.Keys.size()) + 20);
        EXPECT_EQ(Text(), Cells(c.Shown));
        EXPECT_FALSE(KeyLatch::Waiting(KeyLatch::Keyboard));
        EXPECT_EQ(KeyIndex2, 0);
        CpuSpeed = 1000;
    }
}

TEST_F(LatchedTypingTest, AKeyHeldLongerThanTheMinimumGoesUpWithTheUsersKey)
{
    KeyLatch::Press(KeyLatch::Keyboard, 26);
    RunLatched(int(KeyLatch::MinHoldUnits / CpuSpeed) + 3);
    EXPECT_EQ(KeyIndex2, 26);
    KeyLatch::Release(KeyLatch::Keyboard);
    EXPECT_EQ(KeyIndex2, 0); // at once
    KeyLatch::Press(KeyLatch::Mouse, 27);
    EXPECT_EQ(KeyIndex1, 27); // the other source has its own time
}

} // namespace
} // namespace firmware
