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
