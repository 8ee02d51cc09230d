// The demo firmware's line editor: editing keys, scrolling, the history of entered lines, and the
// mode keys that only light indicators.
#include "FirmwareMachine.h"

namespace firmware {
namespace {

// Drives the line editor through key presses and checks what the display, the indicators and the
// firmware's memory show afterwards. The plain editing keys run from a table: each row is typed on
// a freshly set up machine, and only the final text and cursor cell are compared. Scrolling, a
// full line, the history and the mode keys have tests of their own, which also check states along
// the way. Each test or row first lets the firmware run for 20 slices, and the order of presses
// matters because every key acts on the state the earlier ones left.
struct EditCase {
    const char* name;
    std::vector<int> keys;
    const char* text;
    int cursor;
};

TEST_F(FirmwareTest, EditingKeys)
{
    // The cursor counts cells from 0, so after typing "12" it is 2. In "ans types the last
    // result", 3 starts a new line after the result 12, and Home, Ins and ANS put "12" before it:
    // "123", cursor 2. Without Ins the same keys write over the 3 and run on past it: "12".
    const EditCase cases[] = {
        {"backspace", {KeyOne, KeyTwo, KeyThree, KeyBs}, "12", 2},
        {"backspace at the start", {KeyOne, KeyHome, KeyBs}, "1", 0},
        {"left and delete", {KeyOne, KeyTwo, KeyThree, KeyLeft, KeyLeft, KeyDel}, "13", 1},
        {"delete at the end", {KeyOne, KeyDel}, "1", 1},
        {"overwrite in the middle", {KeyOne, KeyTwo, KeyLeft, KeyThree}, "13", 2},
        {"insert in the middle", {KeyOne, KeyTwo, KeyLeft, KeyIns, KeyThree}, "132", 2},
        {"right stops at the end", {KeyOne, KeyLeft, KeyRight, KeyRight, KeyTwo}, "12", 2},
        {"left stops at the start", {KeyOne, KeyLeft, KeyLeft, KeyIns, KeyTwo}, "21", 1},
        {"home and end", {KeyOne, KeyTwo, KeyHome, KeyThree, KeyEnd, KeyZero}, "320", 3},
        {"clr clears", {KeyOne, KeyTwo, KeyClr}, "", 0},
        {"word left", {KeyOne, KeySpace, KeySpace, KeyTwo, KeyThree, KeyWordLeft}, "1  23", 3},
        {"word left twice", {KeyOne, KeySpace, KeyTwo, KeyWordLeft, KeyWordLeft}, "1 2", 0},
        {"word left from inside a word", {KeyOne, KeySpace, KeyTwo, KeyThree, KeyLeft, KeyWordLeft}, "1 23", 2},
        {"word right", {KeyOne, KeyTwo, KeySpace, KeySpace, KeyThree, KeyHome, KeyWordRight}, "12  3", 4},
        {"word right to the end", {KeyOne, KeySpace, KeyTwo, KeyHome, KeyWordRight, KeyWordRight}, "1 2", 3},
        {"enter shows the result on a new line", {KeyOne, KeyTwo, KeyEnter, KeyThree}, "3", 1},
        {"up brings the entered line", {KeyOne, KeyTwo, KeyEnter, KeyThree, KeyUp}, "12", 2},
        {"exe enters as enter", {KeyOne, KeyExe, KeyUp}, "1", 1},
        {"ans types the last result", {KeyOne, KeyTwo, KeyEnter, KeyThree, KeyHome, KeyIns, KeyAns}, "123", 2},
        {"ans overwrites", {KeyOne, KeyTwo, KeyEnter, KeyThree, KeyHome, KeyAns}, "12", 2},
        {"ans with no result yet", {KeyOne, KeyAns}, "1", 1},
    };
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Needed for every row, not just the first: the last row expects no result yet, although
        // earlier rows have computed some.
        SetUp();
        Run(20);
        for (int key : c.keys)
            Press(key);
        EXPECT_EQ(Text(), Cells(c.text));
        EXPECT_EQ(CursorCell(), c.cursor);
    }
}

TEST_F(FirmwareTest, InsertModeShowsABlockCursorAndIns)
{
    Run(20);
    // Ins is a toggle, and the line starts out in overwrite mode with the underline cursor.
    PressAll({KeyOne, KeyIns});
    EXPECT_FALSE(UnderlineCursor());
    EXPECT_TRUE(Lit(InsIndicator));
    Press(KeyIns);
    EXPECT_TRUE(UnderlineCursor());
    EXPECT_FALSE(Lit(InsIndicator));
}

TEST_F(FirmwareTest, AllClearEndsShiftAndInsertMode)
{
    Run(20);
    PressAll({KeyOne, KeyIns, KeyShift, KeyAc});
    EXPECT_EQ(Text(), Cells(""));
    EXPECT_FALSE(Lit(InsIndicator));
    EXPECT_FALSE(Lit(ShiftIndicator));
    // The indicator is only the display's side; this bit is what the next key would be taken with.
    EXPECT_EQ(Memory[ShiftByteAddress] & 1, 0);
}

TEST_F(FirmwareTest, LongLineScrollsWithTheCursor)
{
    Run(20);
    const int digits[] = {KeyOne, KeyTwo, KeyThree};
    for (int i = 0; i < 15; ++i)
        Press(digits[i % 3]); // "123123123123123"
    // The cursor stands after the last digit, at position 15, and must stay visible in cell 11.
    // The view therefore starts at position 4: eleven digits and a blank cell for the cursor.
    EXPECT_EQ(Text(), "23123123123 ");
    EXPECT_EQ(CursorCell(), 11);
    EXPECT_TRUE(Lit(MoreLeftIndicator));
    EXPECT_FALSE(Lit(MoreRightIndicator));

    Press(KeyHome);
    EXPECT_EQ(Text(), "123123123123");
    EXPECT_EQ(CursorCell(), 0);
    EXPECT_FALSE(Lit(MoreLeftIndicator));
    EXPECT_TRUE(Lit(MoreRightIndicator));

    // Shortening the line pulls the view back instead of leaving cells empty.
    PressAll({KeyEnd, KeyBs, KeyBs, KeyBs, KeyBs});
    // Four backspaces leave 11 digits with the cursor at position 11, which fits a view starting
    // at 0, so nothing is hidden on the left.
    EXPECT_EQ(Text(), "12312312312 ");
    EXPECT_EQ(CursorCell(), 11);
    EXPECT_FALSE(Lit(MoreLeftIndicator));
}

TEST_F(FirmwareTest, FullLineRefusesAndLightsE)
{
    Run(20);
    for (int i = 0; i < 64; ++i)
        Press(KeyOne);
    EXPECT_FALSE(Lit(ErrorIndicator));
    PressAll({KeyHome, KeyIns, KeyTwo});
    EXPECT_TRUE(Lit(ErrorIndicator));
    // Read from memory, since the display shows only 12 of the 64 characters. A refused key
    // changes neither the length nor the cursor.
    EXPECT_EQ(Word(LineLengthAddress), 64);
    EXPECT_EQ(Word(CursorAddress), 0);
    Press(KeyIns); // overwriting still works; E goes out with the next key
    EXPECT_FALSE(Lit(ErrorIndicator));
    Press(KeyTwo);
    EXPECT_EQ(Text(), "211111111111");
    Press(KeyEnd);
    Press(KeyThree); // overwriting at the end appends, and the line is full
    EXPECT_TRUE(Lit(ErrorIndicator));
    EXPECT_EQ(Word(LineLengthAddress), 64);
}

TEST_F(FirmwareTest, HistoryKeepsTheLastEightLines)
{
    Run(20);
    EXPECT_FALSE(Lit(MemoryIndicator));
    const int digits[] = {KeyZero, KeyOne, KeyTwo, KeyThree};
    for (int i = 0; i < 9; ++i) // "0", "1", "2", "3", "0", "1", "2", "3", "0"
        PressAll({digits[i % 4], KeyEnter});
    PressAll({KeyEnter}); // an empty line is not kept
    EXPECT_TRUE(Lit(MemoryIndicator));
    EXPECT_TRUE(Lit(OlderIndicator));
    EXPECT_FALSE(Lit(NewerIndicator));

    std::string seen;
    for (int i = 0; i < 9; ++i) {
        Press(KeyUp);
        // Entered lines are one digit long and shown from the left, so the first cell tells which
        // one came up.
        seen += Text()[0];
    }
    EXPECT_EQ(seen, "032103211"); // the first "0" gave way; the last up finds nothing older
    EXPECT_FALSE(Lit(OlderIndicator));
    EXPECT_TRUE(Lit(NewerIndicator));

    seen.clear();
    // Up stopped at the oldest line kept, "1". Seven presses walk to the newest, and the eighth
    // leaves the history for the empty line, hence the blank at the end.
    for (int i = 0; i < 8; ++i) {
        Press(KeyDown);
        seen += Text()[0];
    }
    EXPECT_EQ(seen, "2301230 ");
    EXPECT_FALSE(Lit(NewerIndicator));
    Press(KeyDown);
    EXPECT_EQ(Text(), Cells(""));
}

TEST_F(FirmwareTest, ModeKeysLightTheirIndicators)
{
    Run(20);
    Press(KeyPrg);
    EXPECT_TRUE(Lit(PrgIndicator));
    EXPECT_FALSE(Lit(RunIndicator));
    Press(KeyRun);
    EXPECT_FALSE(Lit(PrgIndicator));
    EXPECT_TRUE(Lit(RunIndicator));

    // Four presses for three units: the last one shows that the cycle wraps round.
    const Indicator units[] = {RadIndicator, GraIndicator, DegIndicator, RadIndicator};
    for (const Indicator& unit : units) {
        Press(KeyDrg);
        EXPECT_EQ(Lit(DegIndicator) + Lit(RadIndicator) + Lit(GraIndicator), 1);
        EXPECT_TRUE(Lit(unit));
    }
    EXPECT_EQ(Text(), Cells(""));
}

TEST_F(FirmwareTest, InfoShowsTheGreetingUntilTheNextKey)
{
    Run(20);
    PressAll({KeyOne, KeyInfo});
    EXPECT_EQ(Text(), Cells(Greeting));
    // A cell number past the display means that no cursor is shown.
    EXPECT_GE(CursorCell(), CellCount);
    // Unlike the key after an error message, this one is also typed, behind the 1 that the
    // greeting had covered.
    Press(KeyTwo);
    EXPECT_EQ(Text(), Cells("12"));
}

} // namespace
} // namespace firmware
