// The disassembly pane: its start address, in-place assembly and scrolling.
#include "DebugWindowFixture.h"

#include "debugger/Pdp11dis.h"

namespace {

// The value n is not part of this word; it is the word that follows in memory.
constexpr uint16_t MovImmediateR0 = 0x15C0; // mov #n,r0

// The first address is the only editable one. What is typed there picks the region as well as the
// line: the listing and its bar are confined to the RAM or to the addresses below it.
TEST_F(DebugWindow, TypingTheFirstAddressMovesTheListingIntoItsRegion)
{
    TDebugForm& form = Show();
    ClickCell(form.ListPaintBox, 1, 0);
    ASSERT_EQ(form.Editing.EditMode, TDebugForm::EditListAddress);
    EXPECT_EQ(form.Editing.EditTarget, 0);
    EXPECT_EQ(form.ListEdit->maxLength(), 4);
    const CharGrid grid(form.ListPaintBox);
    EXPECT_EQ(form.ListEdit->geometry(), QRect(form.ListPaintBox->pos(), QSize(4 * grid.Cw, grid.Ch)));

    Type("g2x1");
    EXPECT_EQ(form.ListEdit->text(), "21"); // no digits are refused at once
    // Enter adds to the text already in the field, so 21 becomes 2100.
    Enter("00");
    EXPECT_EQ(form.Editing.EditMode, TDebugForm::EditNone);
    EXPECT_EQ(form.List.ListStart, 0x2100);
    EXPECT_EQ(form.List.ListLow, 0x2000);
    EXPECT_EQ(form.List.ListHigh, 0x27FF);
    EXPECT_TRUE(Lines(form.ListPaintBox).value(0).startsWith("2100: halt"));
    EXPECT_EQ(form.ListScrollBar->minimum(), 0);
    // The bar counts words from ListLow, not bytes: its maximum is 3FF, and address 2100 is (2100
    // - 2000) / 2 = 80.
    EXPECT_EQ(form.ListScrollBar->maximum(), (0x27FF - 0x2000) / 2);
    EXPECT_EQ(form.ListScrollBar->value(), 0x80);

    struct Case {
        const char* Typed;
        uint16_t Start, High;
    };
    // Odd addresses are rounded down, so 1001 gives 1000 and 27FF gives 27FE. 2800, the first
    // address past the RAM, gives 0, and so does an empty field, which is not taken as a cancel
    // here.
    for (const Case& c : {Case{"1001", 0x1000, 0x1FFF}, Case{"2800", 0x0000, 0x1FFF}, Case{"", 0x0000, 0x1FFF},
                          Case{"27ff", 0x27FE, 0x27FF}}) {
        SCOPED_TRACE(c.Typed);
        ClickCell(form.ListPaintBox, 0, 0);
        Enter(c.Typed);
        EXPECT_EQ(form.List.ListStart, c.Start);
        EXPECT_EQ(form.List.ListHigh, c.High);
    }
}

TEST_F(DebugWindow, AnInstructionTypedOverALineIsAssembledThere)
{
    TDebugForm& form = Show();
    PutWords(0x2100, {0x0A00, 0x0A01}); // clr r0; clr r1
    form.List.SetListOrigin(0x2100);
    // Column 6 is the first of the instruction in radix 16: four digits, a colon and a space come
    // before it.
    ClickCell(form.ListPaintBox, 6, 1);
    ASSERT_EQ(form.Editing.EditMode, TDebugForm::EditListInstruction);
    EXPECT_EQ(form.Editing.EditTarget, 0x2102);
    // The one edit serves both addresses and instructions; for an instruction the text stays in
    // the case it was typed in.
    EXPECT_FALSE(form.ListEdit->UpperCase);
    const CharGrid grid(form.ListPaintBox);
    EXPECT_EQ(form.ListEdit->x(), form.ListPaintBox->x() + 6 * grid.Cw);
    EXPECT_EQ(form.ListEdit->width(), (grid.Cols - 6) * grid.Cw);

    Enter("mov #1234,r0");
    EXPECT_EQ(form.Editing.EditMode, TDebugForm::EditNone);
    EXPECT_EQ(WordAt(0x2102), MovImmediateR0);
    // The number is read in the window's radix, here 16. The instruction takes two words, so it
    // replaces the one at 2102 and also the word after it, which is why the next line is listed at
    // 2106.
    EXPECT_EQ(WordAt(0x2104), 0x1234);
    EXPECT_EQ(WordAt(0x2100), 0x0A00);
    const QStringList lines = Lines(form.ListPaintBox);
    EXPECT_EQ(lines.value(0), "2100: clr   r0");
    EXPECT_EQ(lines.value(1), "2102: mov   #1234,r0");
    EXPECT_EQ(lines.value(2), "2106: halt");
}

TEST_F(DebugWindow, ALineThatDoesNotAssembleLeavesTheEditOpenWithTheCaretAtTheError)
{
    TDebugForm& form = Show();
    form.List.SetListOrigin(0x2000);
    struct Case {
        const char* Line;
        int Caret;
    };
    // The carets point at r9, at the unknown mnemonic, at the end of the branch and at the
    // semicolon. The branch misses by one word: from 2002 to 2102 is 80 words forward, and a
    // branch reaches 7F at most.
    for (const Case& c : {Case{"mov #1234,r9", 10}, Case{"xyz r0", 0}, Case{"br 2102", 7}, Case{"mov r0,r1 ;x", 10}}) {
        SCOPED_TRACE(c.Line);
        ClickCell(form.ListPaintBox, 8, 0);
        Enter(c.Line);
        EXPECT_EQ(form.Editing.EditMode, TDebugForm::EditListInstruction);
        EXPECT_EQ(form.ListEdit->text(), c.Line);
        EXPECT_EQ(form.ListEdit->cursorPosition(), c.Caret);
        // A refused line writes nothing, not even the words of the part that was read before the
        // error.
        EXPECT_EQ(WordAt(0x2000), 0);
        EXPECT_EQ(WordAt(0x2002), 0);
    }
    // Corrected in place, the line then goes in.
    Press(Qt::Key_End);
    Press(Qt::Key_Backspace);
    Press(Qt::Key_Backspace);
    Press(Qt::Key_Backspace);
    Enter("");
    EXPECT_EQ(form.Editing.EditMode, TDebugForm::EditNone);
    EXPECT_EQ(WordAt(0x2000), 0x1001);
}

TEST_F(DebugWindow, EscapeAndAnEmptyLineLeaveMemoryAlone)
{
    TDebugForm& form = Show();
    form.List.SetListOrigin(0x2000);
    PutWords(0x2000, {0x0A00});
    ClickCell(form.ListPaintBox, 8, 0);
    Type("mov r1,r2");
    Press(Qt::Key_Escape);
    EXPECT_EQ(form.Editing.EditMode, TDebugForm::EditNone);
    EXPECT_EQ(form.ListEdit->text(), "");
    ClickCell(form.ListPaintBox, 8, 0);
    // Unlike an empty address, an empty instruction line changes nothing: it closes the edit and
    // is not reported as an error.
    Enter("");
    EXPECT_EQ(form.Editing.EditMode, TDebugForm::EditNone);
    EXPECT_EQ(WordAt(0x2000), 0x0A00);
}

TEST_F(DebugWindow, PressesOnTheColonsOrBelowTheLastLineOpenNothing)
{
    TDebugForm& form = Show();
    form.List.SetListOrigin(0x27F8); // four one-word lines up to RamTop
    Settle();
    EXPECT_EQ(Lines(form.ListPaintBox).size(), 4);
    // Columns 4 and 5 hold the colon and the space and belong to neither field.
    ClickCell(form.ListPaintBox, 5, 1);
    EXPECT_EQ(form.Editing.EditMode, TDebugForm::EditNone);
    // Row 4 is inside the pane but has no instruction, as the listing stops at the end of the RAM;
    // row 3 is the last that can be edited.
    ClickCell(form.ListPaintBox, 8, 4);
    EXPECT_EQ(form.Editing.EditMode, TDebugForm::EditNone);
    ClickCell(form.ListPaintBox, 8, 3);
    EXPECT_EQ(form.Editing.EditMode, TDebugForm::EditListInstruction);
    EXPECT_EQ(form.Editing.EditTarget, 0x27FE);
}

TEST_F(DebugWindow, PageDownContinuesWithTheInstructionAfterTheLastOneShown)
{
    // Instructions of one, two and three words, so a page is no fixed number of words.
    for (uint16_t a = 0x1000; a < 0x1100; a += 12)
        PutWords(a, {0x0A00, MovImmediateR0, 0x1234, 0x15F0, 0x0010, 0x0020}); // clr r0; mov #1234,r0; mov #10,20(r0)
    PC.SetWord(0x1000);
    TDebugForm& form = Show();
    const int rows = CharGrid(form.ListPaintBox).Rows;
    // The expected next page is worked out apart from the pane: DisassembleInstruction moves the
    // global EffectiveAddress past one instruction per call. With ten rows that is three groups of
    // six words and one clr, 19 words, so next is 1026.
    EffectiveAddress = 0x1000;
    for (int i = 0; i < rows; ++i)
        DisassembleInstruction(EffectiveAddress);
    // Copied at once, because any later disassembly moves EffectiveAddress again.
    const uint16_t next = EffectiveAddress;
    EXPECT_EQ(Lines(form.ListPaintBox).size(), rows);
    EXPECT_EQ(form.ListScrollBar->pageStep(), (next - 0x1000) / 2);

    // Each press scrolls from where the last painting left the bar.
    auto press = [this](Qt::Key key) {
        Press(key);
        Settle();
    };
    press(Qt::Key_PageDown);
    EXPECT_EQ(form.List.ListStart, next);
    // Back by the words of the page now shown, which need not be those of the page before.
    const uint16_t back = uint16_t(next - 2 * form.ListScrollBar->pageStep());
    press(Qt::Key_PageUp);
    EXPECT_EQ(form.List.ListStart, back);
    press(Qt::Key_Down); // by words: the listing may begin inside an instruction
    EXPECT_EQ(form.List.ListStart, back + 2);
    press(Qt::Key_Home);
    EXPECT_EQ(form.List.ListStart, 0x0000);
    press(Qt::Key_Home); // already there: nothing scrolls, nothing opens
    EXPECT_EQ(form.List.ListStart, 0x0000);
    EXPECT_EQ(form.Editing.EditMode, TDebugForm::EditNone);
    press(Qt::Key_End);
    // End goes to the last word of the region below the RAM and does not cross into the RAM.
    EXPECT_EQ(form.List.ListStart, 0x1FFE);
}

TEST_F(DebugWindow, ScrollingInRamStaysInRamAndKeysScrollOnlyWithoutAnOpenEdit)
{
    TDebugForm& form = Show();
    form.List.SetListOrigin(0x2100);
    // Painting sets the bar to the listing's new origin. Without it the key would scroll from the
    // bar's old position.
    form.ListPaintBox->update();
    Settle();
    Press(Qt::Key_Down);
    EXPECT_EQ(form.List.ListStart, 0x2102);
    Settle();
    ClickCell(form.ListPaintBox, 8, 0);
    // With an edit open the key neither scrolls the listing nor closes the edit.
    Press(Qt::Key_Down);
    EXPECT_EQ(form.List.ListStart, 0x2102);
    EXPECT_EQ(form.Editing.EditMode, TDebugForm::EditListInstruction);

    // The bar moves the listing by words and ends the open edit.
    form.ListScrollBar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(form.List.ListStart, 0x2104);
    EXPECT_EQ(form.Editing.EditMode, TDebugForm::EditNone);
    EXPECT_EQ(form.ListGroupBox->CaptionColor(), QColor(0, 0, 255));
    Settle();
    form.ListScrollBar->triggerAction(QAbstractSlider::SliderToMaximum);
    // The last position is the last word of the RAM, 2000 + 2 * 3FF = 27FE.
    EXPECT_EQ(form.List.ListStart, 0x27FE);
}

TEST_F(DebugWindow, WithRadix8TheFieldsAreSixDigitsWide)
{
    TDebugForm& form = Show("Radix=8");
    PutWords(0x2000, {MovImmediateR0, 0x1234});
    form.List.SetListOrigin(0x2000);
    // The address is padded to six digits but the operand is not: 1234 in hexadecimal is 11064 in
    // octal. The instruction now starts at column 8 instead of 6.
    EXPECT_EQ(Lines(form.ListPaintBox).value(0), "020000: mov   #11064,r0");
    ClickCell(form.ListPaintBox, 0, 0);
    EXPECT_EQ(form.ListEdit->maxLength(), 6);
    // The refused 8 takes no place in the field, so the six digits left, 020400, just fit its
    // length.
    Enter("0204800");                       // 8 is no octal digit
    EXPECT_EQ(form.List.ListStart, 0x2100); // 020400
    ClickCell(form.ListPaintBox, 8, 0);
    Enter("mov #177777,r0");
    EXPECT_EQ(WordAt(0x2100), MovImmediateR0);
    EXPECT_EQ(WordAt(0x2102), 0xFFFF);
}

// The instruction edit scrolls: a line longer than the pane is wide goes in whole. The number
// fields keep their widths.
TEST_F(DebugWindow, AnInstructionLongerThanThePaneCanBeTyped)
{
    TDebugForm& form = Show("Radix=8");
    form.List.SetListOrigin(0x2000);
    ClickCell(form.ListPaintBox, 8, 0);
    const CharGrid grid(form.ListPaintBox);
    // The line typed below is 27 characters long and the pane has fewer columns left for it, so
    // the edit has to scroll.
    EXPECT_LT(grid.Cols - 8, 27);
    EXPECT_GE(form.ListEdit->maxLength(), 48);
    EXPECT_EQ(form.ListEdit->width(), (grid.Cols - 8) * grid.Cw);
    Enter("mov @177776(r1),@177776(r2)");
    EXPECT_EQ(form.Editing.EditMode, TDebugForm::EditNone);
    EXPECT_EQ(WordAt(0x2000), 0x1E7A); // mov @x(r1),@x(r2): octal 017172
    // Both index words are 177776 octal, FFFE; they follow the instruction, the source's first.
    EXPECT_EQ(WordAt(0x2002), 0xFFFE);
    EXPECT_EQ(WordAt(0x2004), 0xFFFE);

    ClickCell(form.ListPaintBox, 8, 0);
    Type(QString(47, QLatin1Char(' ')) + "xy");
    EXPECT_EQ(form.ListEdit->text().size(), 49);
    Press(Qt::Key_Escape);
    // The listing's edit is shared, so opening it on the address must bring back the six-digit
    // limit that the long instruction line had lifted.
    ClickCell(form.ListPaintBox, 0, 0);
    EXPECT_EQ(form.ListEdit->maxLength(), 6);
    ClickCell(form.RegPaintBox, 4, 0);
    EXPECT_EQ(form.RegEdit->maxLength(), 6);
    ClickCell(form.BinPaintBox, 8, 0);
    // Three octal digits hold a byte, the largest being 377.
    EXPECT_EQ(form.BinEdit->maxLength(), 3);
}

} // namespace
