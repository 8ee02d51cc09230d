// The breakpoint conditions' small language and the hit counts, as tables.
#include "SessionMachine.h"

#include "debugger/Breakpoints.h"
#include "debugger/Condition.h"

namespace {

class ConditionTest : public SessionTest {};

// Numbers are hexadecimal unless a point follows them, so 10. is ten and differs from the 5 in r0.
// The row "r0 == 5 || r0 == 6 && sp == 0" tells the two groupings apart: true || (false && false)
// holds, while plain left-to-right reading would give (true || false) && false.
TEST_F(ConditionTest, ComparisonsOfRegistersMemoryAndNumbers)
{
    R0.SetWord(5);
    SP.SetWord(0x2700);
    PSW = 0x00E4;
    // The low byte 0x34 lands at 0x2000 and 0x12 at 0x2001. The word read at 0x2001 pairs that
    // 0x12 with the zero at 0x2002, hence 0x0012.
    PutWord(0x2000, 0x1234);
    Memory[0x2010] = 0x30;
    symbols.Add(0x2000, "counter");
    KeyIndex1 = 1; // the keyboard port reads as the key's pattern, computed without storing
    const struct {
        const char* text;
        bool holds;
    } cases[] = {
        {"", true},
        {"r0 == 5", true},
        {"R0 != 5", false},
        {"[2000] == 1234", true},
        {"[2001] == 0012", true}, // an odd address reads the next byte as a word read does
        {"b[2010] >= 30", true},
        {"b[2010] > 30", false},
        {"b[2011] < 1", true},
        {"[counter] == 1234", true},
        {"sp <= 2700 && r0 == 5", true},
        {"sp < 2700 && r0 == 5", false},
        {"r0 == 4 || r0 == 5", true},
        {"r0 == 4 || r0 == 6 && sp == 2700", false}, // && binds tighter
        {"r0 == 5 || r0 == 6 && sp == 0", true},
        {"r0 == 10.", false}, // trailing point: decimal
        {"r0 == 5.", true},
        {"psw == e4", true},
        {"ffff > r0", true}, // unsigned
        {"[0100] == 0006", true},
        {"r6 == sp", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Parse(c.text).Holds(), c.holds) << c.text;
    EXPECT_EQ(Memory[0x0100], 0) << "the condition changed the machine";
    EXPECT_EQ(KeyboardPort.Word(), 0);
}

// Columns count from 1, and something missing at the end is placed one past the text: "r0 == 5 &&"
// has ten characters, so its error is at column 11. 10000 is refused because it needs seventeen
// bits.
TEST_F(ConditionTest, MistakesAreReportedAndTheConditionHolds)
{
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"r0", "A comparison (==, !=, <, <=, >, >=) is missing at column 3"},
        {"r0 = 5", "A comparison (==, !=, <, <=, >, >=) is missing at column 4"},
        {"r9 == 5", "\"r9\" is no register or number at column 1"},
        {"[xyz] == 1", "\"xyz\" is no number or name at column 2"},
        {"[2000 == 1", "\"]\" is missing at column 7"},
        {"r0 == 5 &", "\"&&\" or \"||\" expected at column 9"},
        {"r0 == 10000", "\"10000\" is no register or number at column 7"},
        {"r0 == 5 &&", "A register, [address], b[address] or number is missing at column 11"},
    };
    for (const auto& c : cases) {
        std::string error;
        const Condition condition = Condition::Parse(c.text, error, &symbols);
        EXPECT_EQ(error, c.error) << c.text;
        // A text that does not parse leaves a condition that holds unconditionally, so a typing
        // mistake cannot silently keep a breakpoint from stopping.
        EXPECT_TRUE(condition.Always()) << c.text;
    }
}

// With a count of 3, OnNth stops at hit 3 alone, while EveryNth stops at 3 and again at 6.
TEST(HitCount, WhichHitsStop)
{
    using R = HitCount::Rule;
    const struct {
        R rule;
        int64_t n;
        // Hits count from 1, so hit h is looked up at index h - 1.
        bool stops[7]; // hits 1..7
    } cases[] = {
        {R::Always, 1, {1, 1, 1, 1, 1, 1, 1}},
        {R::OnNth, 3, {0, 0, 1, 0, 0, 0, 0}},
        {R::EveryNth, 3, {0, 0, 1, 0, 0, 1, 0}},
        {R::EveryNth, 1, {1, 1, 1, 1, 1, 1, 1}},
        {R::OnNth, 0, {1, 0, 0, 0, 0, 0, 0}}, // a count below 1 counts as 1
    };
    for (const auto& c : cases)
        for (int hit = 1; hit <= 7; ++hit)
            EXPECT_EQ((HitCount{c.rule, c.n}.Stops(hit)), c.stops[hit - 1]) << int(c.rule) << " " << c.n << " hit " << hit;
}

} // namespace
