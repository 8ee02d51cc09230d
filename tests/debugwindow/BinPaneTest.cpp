// The binary editor: byte and word views, the character column, its edits and scrolling.
#include "DebugWindowFixture.h"

#include <QKeyEvent>

namespace {

// In the byte view a line is six columns of address, sixteen cells of three columns (two digits
// and a space), then sixteen characters from column 54. The word view uses eight cells of six
// columns, so the characters stay at column 54 in both.
TEST_F(DebugWindow, BytesWordsAndCharactersShowSideBySide)
{
    TDebugForm& form = Show();
    Memory[0x2000] = 0x34;
    Memory[0x2001] = 0x12;
    Memory[0x2002] = 0x41;
    Memory[0x2003] = 0x1F;
    Memory[0x2004] = 0x7F;
    Memory[0x200F] = 0x7E;
    // 0x1F and 0x7F lie just outside the printable ASCII range and 0x7E is its last character, so
    // the first two show as dots and the last as itself.
    const QString characters = "4.A" + QString(12, QLatin1Char('.')) + "~";
    EXPECT_EQ(Lines(form.BinPaintBox).value(0),
              "2000: 34 12 41 1F 7F 00 00 00 00 00 00 00 00 00 00 7E " + characters);
    QTest::mouseClick(form.RadioButtonWord, Qt::LeftButton);
    EXPECT_EQ(form.Bin.BinUnit, 2);
    EXPECT_EQ(form.BinGroupBox->CaptionColor(), QColor(0, 0, 255));
    // Words are read low byte first: 0x34 at 2000 and 0x12 at 2001 give 1234.
    EXPECT_EQ(Lines(form.BinPaintBox).value(0),
              "2000: 1234  1F41  007F  0000  0000  0000  0000  7E00  " + characters);
    QTest::mouseClick(form.RadioButtonByte, Qt::LeftButton);
    EXPECT_EQ(form.Bin.BinUnit, 1);
}

TEST_F(DebugWindow, ValuesAndCharactersAreTypedInPlace)
{
    TDebugForm& form = Show();
    const CharGrid grid(form.BinPaintBox);
    // Byte view: the third byte of the second line; a press on the space after it opens nothing.
    ClickCell(form.BinPaintBox, 6 + 2 * 3 + 2, 1);
    EXPECT_EQ(form.Editing.EditMode, TDebugForm::EditNone);
    ClickCell(form.BinPaintBox, 6 + 2 * 3 + 1, 1);
    ASSERT_EQ(form.Editing.EditMode, TDebugForm::EditBinValue);
    EXPECT_EQ(form.Editing.EditTarget, 0x2012);
    // The edit covers the two digits from column 12, whichever of them was pressed.
    EXPECT_EQ(form.BinEdit->geometry(), QRect(form.BinPaintBox->x() + 12 * grid.Cw, form.BinPaintBox->y() + grid.Ch,
                                              2 * grid.Cw, grid.Ch));
    // The x is dropped by the digit filter and the letters are put in upper case, leaving AB.
    Type("a");
    Type("xb");
    EXPECT_EQ(form.BinEdit->text(), "AB");
    Press(Qt::Key_Return);
    EXPECT_EQ(Memory[0x2012], 0xAB);
    EXPECT_EQ(Memory[0x2013], 0x00);

    // Word view: a word takes the place of two bytes, low byte first.
    Memory[0x2020] = 0xFF;
    Memory[0x2021] = 0xFF;
    QTest::mouseClick(form.RadioButtonWord, Qt::LeftButton);
    // Column 15 is the last digit of the second word, whose cell starts at column 12, so the
    // target is 2020 + 2.
    ClickCell(form.BinPaintBox, 6 + 6 + 3, 2);
    ASSERT_EQ(form.Editing.EditMode, TDebugForm::EditBinValue);
    EXPECT_EQ(form.Editing.EditTarget, 0x2022);
    EXPECT_EQ(form.BinEdit->maxLength(), 4);
    // A press on another cell while an edit is open moves the edit there.
    ClickCell(form.BinPaintBox, 6, 2);
    EXPECT_EQ(form.Editing.EditTarget, 0x2020);
    // One digit still writes the whole word: 0001 clears the high byte, which held FF.
    Enter("1");
    EXPECT_EQ(Memory[0x2020], 0x01);
    EXPECT_EQ(Memory[0x2021], 0x00);

    // Characters: typed as they are, not filtered.
    ClickCell(form.BinPaintBox, 54 + 3, 1);
    ASSERT_EQ(form.Editing.EditMode, TDebugForm::EditBinChar);
    EXPECT_EQ(form.Editing.EditTarget, 0x2013);
    EXPECT_FALSE(form.BinEdit->UpperCase);
    Enter("q");
    EXPECT_EQ(Memory[0x2013], 'q');
    ClickCell(form.BinPaintBox, 54 + 3, 1);
    Enter(""); // nothing typed: closes and changes nothing
    EXPECT_EQ(form.Editing.EditMode, TDebugForm::EditNone);
    EXPECT_EQ(Memory[0x2013], 'q');
    ClickCell(form.BinPaintBox, 54, 0);
    // A Cyrillic letter is stored in the device's code page.
    QKeyEvent letter(QEvent::KeyPress, 0, Qt::NoModifier, QString(QChar(0x0416)));
    // The event is sent by hand because QTest::keyClicks reduces its text to Latin-1, which has no
    // Cyrillic.
    QApplication::sendEvent(Focused(), &letter);
    Press(Qt::Key_Return);
    EXPECT_EQ(Memory[0x2000], 0xC6);
}

// A typed address loses its low four bits and is then held to the last full page: with 8 rows,
// ffff would become FFF0 and then FF80. An empty entry means address 0.
TEST_F(DebugWindow, TheStartAddressIsAlignedAndThePageReachesTheWholeAddressSpace)
{
    TDebugForm& form = Show();
    const int rows = CharGrid(form.BinPaintBox).Rows;
    const uint16_t lastPage = uint16_t(0x10000 - 16 * rows);
    struct Case {
        const char* Typed;
        uint16_t Start;
    };
    for (const Case& c : {Case{"2005", 0x2000}, Case{"2105", 0x2100}, Case{"1ff0", 0x1FF0}, Case{"0085", 0x0080},
                          Case{"27f0", 0x27F0}, Case{"ffff", lastPage}, Case{"", 0x0000}}) {
        SCOPED_TRACE(c.Typed);
        ClickCell(form.BinPaintBox, 0, 0);
        ASSERT_EQ(form.Editing.EditMode, TDebugForm::EditBinAddress);
        Enter(c.Typed);
        EXPECT_EQ(form.Bin.BinStart, c.Start);
        EXPECT_EQ(form.Editing.EditMode, TDebugForm::EditNone);
    }
    // One line before the last page that lies wholly in RAM: with 8 rows, 2770.
    const uint16_t lastStart = uint16_t(0x2800 - 16 * rows - 16);
    ClickCell(form.BinPaintBox, 0, 0);
    Enter(QString::number(lastStart, 16));
    EXPECT_EQ(form.Bin.BinStart, lastStart);
}

TEST_F(DebugWindow, TheBarAndTheKeysScrollByLinesAndPages)
{
    TDebugForm& form = Show();
    const int rows = CharGrid(form.BinPaintBox).Rows;
    // The bar counts lines of 16 bytes, so its value times 16 is the start address.
    EXPECT_EQ(form.BinScrollBar->maximum(), 0x10000 / 16 - rows);
    EXPECT_EQ(form.BinScrollBar->pageStep(), rows);
    QTest::mouseClick(form.BinGroupBox, Qt::LeftButton, {}, QPoint(300, 157));
    Press(Qt::Key_PageDown);
    EXPECT_EQ(form.Bin.BinStart, 0x2000 + 16 * rows);
    Settle();
    Press(Qt::Key_Down);
    EXPECT_EQ(form.Bin.BinStart, 0x2010 + 16 * rows);
    Settle();
    Press(Qt::Key_End);
    EXPECT_EQ(form.Bin.BinStart, 0x10000 - 16 * rows);
    Settle();
    EXPECT_EQ(Lines(form.BinPaintBox).size(), rows);

    // The last page is no RAM: back to RAM for an edit.
    form.Bin.BinStart = 0x2000;
    // BinStart was set directly, so the painting has to bring the bar to 0x200 before the bar is
    // moved below.
    Settle();
    ClickCell(form.BinPaintBox, 6, 0);
    ASSERT_EQ(form.Editing.EditMode, TDebugForm::EditBinValue);
    Press(Qt::Key_Home); // moves the caret of the open edit, scrolls nothing
    EXPECT_EQ(form.Bin.BinStart, 0x2000);
    form.BinScrollBar->triggerAction(QAbstractSlider::SliderToMinimum);
    EXPECT_EQ(form.Bin.BinStart, 0x0000);
    EXPECT_EQ(form.Editing.EditMode, TDebugForm::EditNone);
}

TEST_F(DebugWindow, PastTheEndOfRamLinesGoOnReadOnlyAndPressesThereOpenNothing)
{
    TDebugForm& form = Show();
    const int rows = CharGrid(form.BinPaintBox).Rows;
    form.Bin.BinStart = 0x27D0; // three lines of RAM left
    Settle();
    EXPECT_EQ(Lines(form.BinPaintBox).size(), rows);
    ClickCell(form.BinPaintBox, 6, 3);
    EXPECT_EQ(form.Editing.EditMode, TDebugForm::EditNone);
    ClickCell(form.BinPaintBox, 54, 3);
    EXPECT_EQ(form.Editing.EditMode, TDebugForm::EditNone);
    ClickCell(form.BinPaintBox, 54 + 15, 2);
    EXPECT_EQ(form.Editing.EditMode, TDebugForm::EditBinChar);
    EXPECT_EQ(form.Editing.EditTarget, 0x27FF);
}

// The columns are 8 of address, 16 cells of 4 and 16 characters: 8 + 64 + 16 = 88. The radix
// outlives the window, so the fixture's TearDown sets it back to 16.
TEST_F(DebugWindow, WithRadix8TheBinaryEditorLineHas88Columns)
{
    TDebugForm& form = Show("Radix=8");
    Memory[0x2000] = 0xFF;
    Memory[0x200F] = 'z';
    const QString line = Lines(form.BinPaintBox).value(0);
    EXPECT_EQ(line.size(), 88);
    EXPECT_TRUE(line.startsWith("020000: 377 000"));
    EXPECT_TRUE(line.endsWith("...............z"));
    ClickCell(form.BinPaintBox, 8 + 4, 0);
    EXPECT_EQ(form.Editing.EditTarget, 0x2001);
    EXPECT_EQ(form.BinEdit->maxLength(), 3);
    Enter("477");
    EXPECT_EQ(Memory[0x2001], 0x3F); // 477 octal is 0x13F; the byte keeps its low 8 bits
}

} // namespace
