// The calculator of the demo firmware as its keys drive it: results, the history and ANS, a line
// that starts with an operator, "=" at the end, errors and the way back to the line, the last
// result across power-off, and the processor clock around a computation. What each line computes
// is checked against a reference in tests/tools/calculator.
#include "FirmwareMachine.h"

#include <map>

namespace firmware {
namespace {

constexpr uint16_t LineAddress = 0x2080;
constexpr uint16_t LastResultAddress = 0x2024; // six words: sign, exponent, four limbs
constexpr uint16_t ControlFast = 0x0800;
constexpr Indicator BusyIndicator{0x00, 0x01};

class CalculatorTest : public FirmwareTest {
protected:
    // Types text on the device's keys; "(" and ")" take their letter key with the shift bit set,
    // as the PC keyboard does, "E" is the exponent on the Cyrillic IE key and "A" the ANS key.
    static void Type(const std::string& text)
    {
        // clang-format off
        static const std::map<char, int> keys = {
            {'0', 31}, {'1', 26}, {'2', 27}, {'3', 28}, {'4', 21}, {'5', 22}, {'6', 23}, {'7', 16},
            {'8', 17}, {'9', 18}, {'.', 32}, {'+', 34}, {'-', 29}, {'*', 24}, {'/', 19}, {'^', 30},
            {'%', 15}, {'=', 33}, {'(', 41}, {')', 42}, {'E', 46}, {'A', KeyAns},
        };
        // clang-format on
        for (char c : text) {
            if (c == '(' || c == ')')
                Memory[ShiftByteAddress] |= 1;
            Press(keys.at(c));
        }
    }

    static void Compute(const std::string& text)
    {
        Type(text);
        Press(KeyExe);
    }

    static std::string Line() { return {reinterpret_cast<const char*>(Memory + LineAddress), Word(LineLengthAddress)}; }
};

TEST_F(CalculatorTest, ResultShowsRightAlignedAndTheLineStaysInTheHistory)
{
    Run(20);
    Compute("12+3*4");
    EXPECT_EQ(Text(), "          24");
    EXPECT_GE(CursorCell(), CellCount);
    EXPECT_TRUE(Lit(MemoryIndicator));
    EXPECT_FALSE(Lit(ErrorIndicator));
    EXPECT_EQ(Line(), "");
    Press(KeyUp);
    EXPECT_EQ(Text(), Cells("12+3*4"));
    EXPECT_EQ(CursorCell(), 6);
    PressAll({KeyBs, KeyTwo, KeyExe}); // edited and computed again
    EXPECT_EQ(Text(), "          18");
}

TEST_F(CalculatorTest, AnsTypesTheLastResultWithAllItsDigits)
{
    Run(20);
    EXPECT_FALSE(Lit(MemoryIndicator));
    Compute("1/3");
    EXPECT_EQ(Text(), " 0.333333333");
    Press(KeyAns);
    EXPECT_EQ(Line(), "0.3333333333333333");
    Type("*3");
    Press(KeyExe);
    EXPECT_EQ(Text(), "           1");
    Compute("2E16");
    Press(KeyAns);
    EXPECT_EQ(Line(), "20000000000000000"); // plain up to 17 digits before the point
    Press(KeyClr);
    Compute("2E-40/3");
    Press(KeyAns);
    EXPECT_EQ(Line(), "6.666666666666667E-41");
}

TEST_F(CalculatorTest, AnOperatorFirstAfterAResultGoesOnFromIt)
{
    Run(20);
    Compute("2+3");
    Compute("*4");
    EXPECT_EQ(Text(), "          20");
    Compute("-1");
    EXPECT_EQ(Text(), "          19");
    Press(KeyUp);
    EXPECT_EQ(Text(), Cells("20-1"));
    Press(KeyClr); // a line started anew: the minus is a sign
    Compute("-1");
    EXPECT_EQ(Text(), "          -1");
    Compute("5");
    Compute("^2");
    EXPECT_EQ(Text(), "          25");
    Compute("%");
    EXPECT_EQ(Text(), "        0.25");
}

// A result that a line goes on from, by an operator first or by ANS, is one value: a negative one
// comes in parentheses, since -3^2 is -(3^2).
TEST_F(CalculatorTest, AResultGoesOnAsOneValue)
{
    struct Case {
        const char* first;
        const char* then; // typed after the result shows, then EXE
        const char* line; // the line entered
        const char* shows;
    };
    const Case cases[] = {
        {"0-3", "^2", "(-3)^2", "9"},
        {"0-3", "A^2", "(-3)^2", "9"},
        {"0-9", "A^2", "(-9)^2", "81"},
        {"0-9", "^3", "(-9)^3", "-729"},
        {"0-3", "*2", "(-3)*2", "-6"},
        {"0-3", "-2", "(-3)-2", "-5"},
        {"0-3", "%", "(-3)%", "-0.03"},
        {"0-3", "2^A", "2^(-3)", "0.125"},
        {"0-3", "2-A", "2-(-3)", "5"},
        {"3", "^2", "3^2", "9"},
        {"3", "A^2", "3^2", "9"},
        {"0-2E-40/3", "^2", "(-6.666666666666667E-41)^2", "4.444444E-81"},
        {"2E-40/3", "^2", "6.666666666666667E-41^2", "4.444444E-81"},
        {"0-9.999999999E99", "*1", "(-9.999999999E+99)*1", "-9.99999E+99"},
        {"1E99", "*10", "1E+99*10", "OVERFLOW"},
        {"0-1E99", "*10", "(-1E+99)*10", "OVERFLOW"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.first) + " then " + c.then);
        SetUp();
        Run(20);
        Compute(c.first);
        Compute(c.then);
        const std::string shows = c.shows;
        EXPECT_EQ(Text(), shows == "OVERFLOW" ? Cells(shows) : std::string(CellCount - shows.size(), ' ') + shows);
        PressAll({KeyAc, KeyUp});
        EXPECT_EQ(Line(), c.line);
    }
}

// All of a result or nothing: part of a number would be another number.
TEST_F(CalculatorTest, AnsThatTheLineHasNoRoomForTypesNothing)
{
    Run(20);
    Compute("0-12");
    const std::string start(58, '1');
    Type(start + "+");
    Press(KeyAns); // "(-12)" needs 5 of the 5 places left
    EXPECT_EQ(Line(), start + "+(-12)");
    EXPECT_FALSE(Lit(ErrorIndicator));
    PressAll({KeyBs, KeyBs, KeyBs});
    Press(KeyAns); // 3 places left
    EXPECT_EQ(Line(), start + "+(-");
    EXPECT_TRUE(Lit(ErrorIndicator));
    PressAll({KeyHome, KeyAns}); // overwriting the line's start: no longer
    EXPECT_EQ(Line(), "(-12)" + start.substr(5) + "+(-");
    EXPECT_FALSE(Lit(ErrorIndicator));
}

TEST_F(CalculatorTest, EqualsEvaluatesOnlyAtTheEndOfTheLine)
{
    Run(20);
    Type("6*7=");
    EXPECT_EQ(Text(), "          42");
    Press(KeyUp);
    EXPECT_EQ(Text(), Cells("6*7"));
    PressAll({KeyHome, 33}); // "=" elsewhere is typed, and then it is out of place
    EXPECT_EQ(Text(), Cells("=*7"));
    Press(KeyExe);
    EXPECT_EQ(Text(), Cells("SYNTAX"));
    Press(KeyExe);
    EXPECT_EQ(CursorCell(), 0);
}

TEST_F(CalculatorTest, EmptyLineShowsTheLastResultAgain)
{
    Run(20);
    Press(KeyExe);
    EXPECT_EQ(Text(), Cells(""));
    Compute("2^10");
    PressAll({KeyLeft, KeyExe});
    EXPECT_EQ(Text(), "        1024");
}

TEST_F(CalculatorTest, ErrorShowsUntilAKeyThatOnlyBringsTheLineBack)
{
    struct Case {
        const char* line;
        const char* message;
        int cursor;
    };
    const Case cases[] = {
        {"2*(3+", "SYNTAX", 5},
        {"4/(2-2)", "DIV BY 0", 1},
        {"1+1E99*10", "OVERFLOW", 6},
        {"2^0.5", "NOT INTEGER", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        SetUp();
        Run(20);
        Compute(c.line);
        EXPECT_EQ(Text(), Cells(c.message));
        EXPECT_TRUE(Lit(ErrorIndicator));
        EXPECT_GE(CursorCell(), CellCount);
        Memory[ShiftByteAddress] |= 1; // the key that comes back takes its shift along
        Press(KeySpace);
        EXPECT_EQ(Text(), Cells(c.line));
        EXPECT_EQ(CursorCell(), c.cursor);
        EXPECT_FALSE(Lit(ErrorIndicator));
        EXPECT_EQ(Memory[ShiftByteAddress] & 1, 0);
        Press(KeyUp); // the line was entered as well
        EXPECT_EQ(Text(), Cells(c.line));
    }
}

TEST_F(CalculatorTest, ErrorKeepsTheLineToMend)
{
    Run(20);
    Compute("2*(3+");
    Press(KeySpace);
    Type("4)");
    Press(KeyExe);
    EXPECT_EQ(Text(), "          14");
}

TEST_F(CalculatorTest, LastResultSurvivesPowerOffAndIsForgottenWhenOutOfShape)
{
    Run(20);
    Compute("6*7");
    PowerOn();
    Run(20);
    EXPECT_TRUE(Lit(MemoryIndicator));
    Press(KeyAns);
    EXPECT_EQ(Text(), Cells("42"));
    Press(KeyExe);

    Memory[LastResultAddress + 4] = 0x10; // a limb of 10000
    Memory[LastResultAddress + 5] = 0x27;
    PowerOn();
    Run(20);
    EXPECT_FALSE(Lit(MemoryIndicator));
    Press(KeyAns);
    EXPECT_EQ(Text(), Cells(""));
    Press(KeyUp); // the history stays
    EXPECT_EQ(Text(), Cells("42"));
}

TEST_F(CalculatorTest, ComputesAtTheFastClockAndSlowsDownAfter)
{
    Run(20);
    EXPECT_EQ(ControlRegister.Word() & ControlFast, 0);
    Type("1.000001^-65535/1.000001^-65535/1.000001^-65535/1.000001^-65535");
    KeyIndex2 = KeyExe;
    Run(3);
    EXPECT_EQ(ControlRegister.Word() & ControlFast, ControlFast);
    EXPECT_TRUE(Lit(BusyIndicator));
    Run(HoldSlices);
    KeyIndex2 = 0;
    Run(ReleaseSlices);
    EXPECT_EQ(Text(), " 1.140047507");
    EXPECT_EQ(ControlRegister.Word() & ControlFast, 0);
    EXPECT_FALSE(Lit(BusyIndicator));
}

TEST_F(CalculatorTest, HaltInTheMiddleOfAComputationResumesIt)
{
    Run(20);
    Type("1.000001^-65535");
    KeyIndex2 = KeyExe;
    Run(2);
    KeyIndex2 = 0;
    HaltRequest = true;
    Run(HoldSlices);
    EXPECT_EQ(Text().substr(0, 4), "HALT");
    Press(KeyZero);
    Run(HoldSlices);
    EXPECT_EQ(Text(), " 0.936566297");
}

TEST_F(CalculatorTest, NestingDeeperThanTheStackAllowsIsASyntaxError)
{
    Run(20);
    for (int i = 0; i < 64; ++i)
        Type("(");
    Press(KeyExe);
    EXPECT_EQ(Text(), Cells("SYNTAX"));
    EXPECT_GE(SP.Word(), 0x27C0); // the stack is back where the main loop keeps it
    PressAll({KeyAc, KeyAc});
    Compute("1+1");
    EXPECT_EQ(Text(), "           2");
}

} // namespace
} // namespace firmware
