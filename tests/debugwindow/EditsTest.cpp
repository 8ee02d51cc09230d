// The digit filter of the number fields and the keys that scroll a pane.
#include "DebugWindowFixture.h"

#include <QScrollBar>

namespace {

TEST(FilterDigits, KeepsTheCaretAndTheSelectionOnTheirCharacters)
{
    SetRadix(16);
    QLineEdit edit;
    struct Case {
        const char* Text;
        int SelectionStart, SelectionLength; // length 0: the caret
        const char* Kept;
        int KeptStart, KeptLength;
    };
    for (const Case& c : {Case{"12x34", 3, 0, "1234", 2, 0}, Case{"x1y2z", 5, 0, "12", 2, 0},
                          Case{"1g2h3", 1, 3, "123", 1, 1}, Case{"ab-cd", 0, 0, "abcd", 0, 0},
                          Case{"a b c", 2, 3, "abc", 1, 2}}) {
        SCOPED_TRACE(c.Text);
        edit.setText(c.Text);
        if (c.SelectionLength > 0)
            edit.setSelection(c.SelectionStart, c.SelectionLength);
        else
            edit.setCursorPosition(c.SelectionStart);
        FilterDigits(&edit, 16);
        EXPECT_EQ(edit.text(), c.Kept);
        if (c.KeptLength > 0) {
            EXPECT_EQ(edit.selectionStart(), c.KeptStart);
            EXPECT_EQ(edit.selectedText().size(), c.KeptLength);
        } else {
            EXPECT_FALSE(edit.hasSelectedText());
            EXPECT_EQ(edit.cursorPosition(), c.KeptStart);
        }
    }
    edit.setText("1289");
    FilterDigits(&edit, 8);
    EXPECT_EQ(edit.text(), "12");
}

TEST_F(DebugWindow, OnlyTheUsersChangesAreFiltered)
{
    TDebugForm& form = Show();
    form.ListEdit->setText("mov"); // set by the program: stays
    EXPECT_EQ(form.ListEdit->text(), "mov");
    form.TraceEdit->setText("");
    QTest::mouseClick(form.TraceEdit, Qt::LeftButton);
    Type("1a2b3c4d5e6f7"); // decimal only, at most six digits
    EXPECT_EQ(form.TraceEdit->text(), "123456");
    QTest::mouseClick(form.BpEdit, Qt::LeftButton);
    Type("fgh12");
    EXPECT_EQ(form.BpEdit->text(), "F12");
}

// Keys sent in a burst, with no painting between them, each scroll at once.
TEST_F(DebugWindow, EveryNavigationKeyScrollsAtOnceHoweverFastTheKeysCome)
{
    TDebugForm& form = Show();
    form.List.SetListOrigin(0x1000);
    form.ListPaintBox->update();
    Settle();
    for (int i = 0; i < 20; ++i)
        Press(Qt::Key_Down);
    EXPECT_EQ(form.List.ListStart, 0x1000 + 2 * 20);
    Press(Qt::Key_PageDown);
    Press(Qt::Key_PageUp);
    EXPECT_EQ(form.List.ListStart, 0x1000 + 2 * 20);

    QTest::mouseClick(form.BinGroupBox, Qt::LeftButton, {}, QPoint(2, 2));
    Press(Qt::Key_Down);
    Press(Qt::Key_Down);
    Press(Qt::Key_Down);
    EXPECT_EQ(form.Bin.BinStart, 0x2030);

    QTest::mouseClick(form.RegGroupBox, Qt::LeftButton, {}, QPoint(2, 2));
    Press(Qt::Key_End);
    Press(Qt::Key_Home);
    EXPECT_EQ(form.Reg.RegTop, 0);
}

// A bar's value set by anything but a painting (its own "Scroll here" sets it directly) scrolls
// the pane and ends the open edit.
TEST_F(DebugWindow, EveryChangeOfABarsValueScrollsItsPaneAndEndsTheOpenEdit)
{
    TDebugForm& form = Show();
    ClickCell(form.ListPaintBox, 8, 1);
    ASSERT_EQ(form.Editing.EditMode, TDebugForm::EditListInstruction);
    form.ListScrollBar->setValue(4095);
    EXPECT_EQ(form.List.ListStart, 0x1FFE);
    EXPECT_EQ(form.Editing.EditMode, TDebugForm::EditNone);
    Press(Qt::Key_Up);
    EXPECT_EQ(form.List.ListStart, 0x1FFC);

    ClickCell(form.BinPaintBox, 7, 0);
    ASSERT_EQ(form.Editing.EditMode, TDebugForm::EditBinValue);
    form.BinScrollBar->setValue(5);
    EXPECT_EQ(form.Bin.BinStart, 0x0050);
    EXPECT_EQ(form.Editing.EditMode, TDebugForm::EditNone);

    form.RegScrollBar->setMaximum(1); // a pane of nine lines has this much to scroll
    form.RegScrollBar->setValue(1);
    EXPECT_EQ(form.Reg.RegTop, 1);
    // A painting sets the bars without scrolling anything.
    form.List.SetListOrigin(0x0100);
    Settle();
    Lines(form.ListPaintBox);
    EXPECT_EQ(form.List.ListStart, 0x0100);
    EXPECT_EQ(form.ListScrollBar->value(), 0x80);
}

TEST(ScrollKeyPosition, MovesBySmallAndLargeStepsWithinTheRange)
{
    QScrollBar bar(Qt::Vertical);
    bar.setRange(0, 100);
    bar.setPageStep(9);
    bar.setValue(50);
    struct Case {
        Qt::Key Key;
        int Position;
    };
    for (const Case& c : {Case{Qt::Key_PageUp, 41}, Case{Qt::Key_PageDown, 59}, Case{Qt::Key_Up, 49},
                          Case{Qt::Key_Down, 51}, Case{Qt::Key_Home, 0}, Case{Qt::Key_End, 100},
                          Case{Qt::Key_Left, -1}, Case{Qt::Key_A, -1}}) {
        SCOPED_TRACE(c.Key);
        EXPECT_EQ(ScrollKeyPosition(c.Key, &bar), c.Position);
    }
    bar.setValue(95);
    EXPECT_EQ(ScrollKeyPosition(Qt::Key_PageDown, &bar), 100);
    bar.setValue(100);
    EXPECT_EQ(ScrollKeyPosition(Qt::Key_PageDown, &bar), -1);
    EXPECT_EQ(ScrollKeyPosition(Qt::Key_End, &bar), -1);
}

} // namespace
