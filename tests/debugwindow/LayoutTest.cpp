// The window as created: its controls, sizes for both digit widths, the radix setting, and what
// showing and hiding do to emulation.
#include "DebugWindowFixture.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollBar>

namespace {

// The rows of DebugLayoutRows drive the test: each is looked up by object name among the form's
// children and compared with its parent, rectangle and caption. A control renamed in the form but
// not in its row therefore fails at the null check, before anything dereferences it.
TEST_F(DebugWindow, EveryControlIsCreatedWhereTheLayoutPutsItAndNoneIsATabStop)
{
    TDebugForm& form = Create("Radix=16");
    EXPECT_EQ(form.windowTitle(), "Debug Window");
    EXPECT_FALSE(form.isVisible());
    for (const ControlRow& row : DebugLayoutRows()) {
        SCOPED_TRACE(std::string(row.Name));
        auto* control = form.findChild<QWidget*>(QString::fromLatin1(row.Name));
        ASSERT_NE(control, nullptr);
        const QString parent = row.Parent.empty() ? QString() : QString::fromLatin1(row.Parent);
        // A row with an empty Parent means a control placed directly on the form. The form itself
        // is mapped to an empty string, so the comparison does not depend on the form's own object
        // name.
        EXPECT_EQ(control->parentWidget() == &form ? QString() : control->parentWidget()->objectName(), parent);
        EXPECT_EQ(control->geometry(), QRect(row.Left, row.Top, row.Width, row.Height));
        // TabFocus is one bit of the policy, and StrongFocus and WheelFocus contain it too. A
        // control with any of those policies fails here, while ClickFocus and NoFocus pass.
        EXPECT_FALSE(control->focusPolicy() & Qt::TabFocus);
        if (auto* group = qobject_cast<QGroupBox*>(control)) {
            EXPECT_EQ(group->title(), QString::fromLatin1(row.Caption));
        }
        if (auto* button = qobject_cast<QAbstractButton*>(control)) {
            EXPECT_EQ(button->text(), QString::fromLatin1(row.Caption));
        }
    }
    EXPECT_EQ(form.ListGroupBox->title(), " Disassembly ");
    EXPECT_EQ(form.TraceGroupBox->title(), " Number of steps (decimal) ");
    EXPECT_EQ(form.RadioButtonByte->property("Tag").toInt(), 1);
    EXPECT_EQ(form.RadioButtonWord->property("Tag").toInt(), 2);
    EXPECT_TRUE(form.RadioButtonByte->isChecked());
    // With a maximum of 0 the register bar has nowhere to scroll.
    EXPECT_EQ(form.RegScrollBar->maximum(), 0);
    EXPECT_EQ(form.TraceEdit->maxLength(), 6);
    EXPECT_EQ(form.BpEdit->maxLength(), 4);
    EXPECT_TRUE(form.BpEdit->UpperCase);
    EXPECT_TRUE(form.RegEdit->UpperCase);
    for (TDebugEdit* edit : {form.ListEdit, form.RegEdit, form.BinEdit}) {
        EXPECT_FALSE(edit->hasFrame());
        EXPECT_EQ(edit->palette().color(QPalette::Base), QColor(Qt::yellow));
        // A closed in-place edit is kept as a control of width 0 rather than hidden, so it can
        // still hold the focus. Other tests read this width to tell that an edit has ended.
        EXPECT_EQ(edit->width(), 0);
    }
    EXPECT_TRUE(form.TraceEdit->hasFrame());
}

TEST_F(DebugWindow, PanesAndEditsUseAFixedPitchFontOf13PixelsAndCellsMeasuredFromIt)
{
    TDebugForm& form = Create();
    // The list's type is spelled out because the pointers have different classes, from which a
    // plain braced list could not deduce one.
    for (QWidget* control : std::initializer_list<QWidget*>{form.ListPaintBox, form.RegPaintBox, form.BinPaintBox,
                                                            form.ListEdit, form.TraceEdit, form.BpEdit}) {
        EXPECT_EQ(control->font().pixelSize(), 13);
        EXPECT_TRUE(QFontInfo(control->font()).fixedPitch());
    }
    EXPECT_EQ(form.ListGroupBox->font().family(), QApplication::font().family());
    EXPECT_EQ(form.ListGroupBox->font().pixelSize(), 11);
    const CharGrid grid(form.ListPaintBox);
    const QFontMetrics metrics(form.ListPaintBox->font());
    EXPECT_EQ(grid.Cw, metrics.horizontalAdvance(QLatin1Char('0')));
    EXPECT_EQ(grid.Ch, metrics.height());
    // Only whole cells count: with cells of 8 by 13 pixels, 137 / 13 gives 10 rows and 273 / 8
    // gives 34 columns, and the remainders stay unused.
    EXPECT_EQ(grid.Rows, 137 / grid.Ch);
    EXPECT_EQ(grid.Cols, 273 / grid.Cw);
    // The cell the layout was drawn for: ten lines a pane, 8 pixels a character.
    for (const TPaintBox* pane : {form.ListPaintBox, form.RegPaintBox, form.BinPaintBox}) {
        const CharGrid cells(pane);
        EXPECT_EQ(cells.Cw, 8);
        EXPECT_EQ(cells.Ch, 13);
        EXPECT_EQ(cells.Rows, 10);
    }
}

// The window is as wide as a line of the binary editor needs; the binary editor's group follows,
// and its pane and scroll bar follow the group by their anchors.
TEST_F(DebugWindow, WidthFollowsTheDigitsOfTheRadix)
{
    // FormWidth is the width with the frame, for a window without the engine's panes; the client
    // width is derived from it below.
    struct Case {
        const char* Setting;
        int Radix, FormWidth;
    };
    // In radix 10 a line takes 5 + 16 * 3 + 34 = 87 columns and the pane is 561 + 136 = 697
    // pixels, just enough for 87 cells of 8. Radix 9 needs as many digits as radix 8, six for a
    // word and three for a byte, hence the same width.
    for (const Case& c : {Case{"Radix=16", 16, 625}, Case{"Radix=10", 10, 761}, Case{"Radix=8", 8, 769},
                          Case{"Radix=9", 9, 769}}) {
        SCOPED_TRACE(c.Setting);
        TDebugForm& form = Create(c.Setting);
        // Everything that depends on the digits is measured from the radix 16 width, where grow is
        // 0.
        const int grow = c.FormWidth - 625;
        EXPECT_EQ(Radix, c.Radix);
        EXPECT_EQ(form.FormWidth, c.FormWidth);
        // The window's own panes, and the column of the engine's panes right of them.
        EXPECT_EQ(form.width(), c.FormWidth - FrameWidth + TSidePanes::Width);
        EXPECT_EQ(form.height(), 373 - FrameHeight);
        EXPECT_EQ(form.BinGroupBox->geometry(), QRect(8, 176, c.FormWidth - 24, 161));
        EXPECT_EQ(form.BinPaintBox->geometry(), QRect(8, 16, 561 + grow, 137));
        EXPECT_EQ(form.BinScrollBar->geometry(), QRect(576 + grow, 16, 17, 137));
        // The listing's group keeps its width in every radix; only the lower half of the window
        // follows the digits.
        EXPECT_EQ(form.ListGroupBox->width(), 313);
        EXPECT_EQ(form.BpEdit->maxLength(), WordDigits);
        // A whole line of the binary editor fits: address, 16 values, 16 characters.
        EXPECT_GE(CharGrid(form.BinPaintBox).Cols, WordDigits + 16 * ByteDigits + 34);
    }
}

TEST_F(DebugWindow, RadixOutside8To16OrNoNumberOrNoFileGives16)
{
    // 7 and 17 lie just outside the accepted range. The null pointer stands for no settings file
    // and needs its cast, since a bare nullptr among the strings would leave the list without a
    // single type.
    for (const char* setting : {"Radix=7", "Radix=17", "Radix=abc", "Radix=", "Other=8", static_cast<const char*>(nullptr)}) {
        SCOPED_TRACE(setting ? setting : "no file");
        Create(setting);
        // Radix and WordDigits are globals that outlive a form, so they are checked after each
        // creation, along with the width derived from them.
        EXPECT_EQ(Radix, 16);
        EXPECT_EQ(WordDigits, 4);
        EXPECT_EQ(Form->FormWidth, 625);
    }
}

TEST_F(DebugWindow, GrowingTheWindowGrowsTheListingAndTheBinaryEditor)
{
    TDebugForm& form = Show();
    const int rowsBefore = CharGrid(form.ListPaintBox).Rows;
    // The 50 pixels of width go whole to the listing and the binary editor, while the groups right
    // of the listing only move. The 46 of height are split evenly: 23 to the upper row of groups
    // and 23 to the binary editor below it.
    form.resize(form.width() + 50, form.height() + 46);
    Settle();
    EXPECT_EQ(form.ListGroupBox->geometry(), QRect(8, 8, 313 + 50, 161 + 23));
    EXPECT_EQ(form.ListPaintBox->geometry(), QRect(8, 16, 273 + 50, 137 + 23));
    EXPECT_EQ(form.RegGroupBox->geometry(), QRect(328 + 50, 8, 121, 161 + 23));
    EXPECT_EQ(form.BpGroupBox->geometry(), QRect(456 + 50, 120, 153, 49));
    EXPECT_EQ(form.BinGroupBox->geometry(), QRect(8, 176 + 23, 601 + 50, 161 + 23));
    EXPECT_EQ(form.BinPaintBox->geometry(), QRect(8, 16, 561 + 50, 137 + 23));
    EXPECT_EQ(form.BinScrollBar->geometry(), QRect(576 + 50, 16, 17, 137 + 23));
    EXPECT_EQ(form.Side->PointsGroupBox->geometry().left(), 617 + 50);

    // 1000x700: the listing shows more lines, the memory pane too.
    form.resize(1000, 700);
    Settle();
    EXPECT_GT(CharGrid(form.ListPaintBox).Rows, rowsBefore + 10);
    EXPECT_GT(CharGrid(form.BinPaintBox).Rows, rowsBefore + 10);
    // The rows gained are filled with instructions, not left blank.
    EXPECT_EQ(Lines(form.ListPaintBox).size(), CharGrid(form.ListPaintBox).Rows);
    // Never smaller than drawn.
    form.resize(300, 200);
    Settle();
    EXPECT_EQ(form.ListGroupBox->geometry(), QRect(8, 8, 313, 161));
}

TEST_F(DebugWindow, ShowingPausesEmulationAndListsFromPcAndHidingResumesAfter30Ticks)
{
    Create();
    // An odd PC, to show that the listing starts at the even address below it, 2100, as
    // instructions lie on word boundaries.
    PC.SetWord(0x2101);
    // A count and a break address are left pending, so that the -1 found in both after showing
    // proves that opening the window cancels them.
    TraceCount = 5;
    BreakAddress = 0x2000;
    Form->ShowWindow();
    EXPECT_TRUE(Form->isVisible());
    EXPECT_TRUE(EmulationPaused);
    EXPECT_EQ(TraceCount, -1);
    EXPECT_EQ(BreakAddress, -1);
    EXPECT_EQ(Form->List.ListStart, 0x2100);
    EXPECT_EQ(Form->List.ListLow, 0x2000);
    EXPECT_EQ(Form->List.ListHigh, 0x27FF);
    // The listing's edit has the focus from the start although it is closed, and the listing's
    // caption is the blue one to match.
    EXPECT_EQ(Focused(), Form->ListEdit);
    EXPECT_EQ(Form->ListGroupBox->CaptionColor(), QColor(0, 0, 255));
    EXPECT_EQ(Form->RegGroupBox->CaptionColor(), Form->palette().color(QPalette::WindowText));

    ClickCell(Form->RegPaintBox, 4, 0); // an open edit is ended by hiding
    ASSERT_EQ(Form->Editing.EditMode, TDebugForm::EditRegister);
    Form->close();
    EXPECT_FALSE(Form->isVisible());
    EXPECT_FALSE(EmulationPaused);
    EXPECT_EQ(SkipTicks, 30);
    EXPECT_EQ(Form->Editing.EditMode, TDebugForm::EditNone);
    EXPECT_EQ(Form->RegEdit->width(), 0);
}

TEST_F(DebugWindow, ShowingAnOpenWindowAgainChangesNothing)
{
    Show();
    // The listing is moved away from PC by hand. Had the second ShowWindow listed from PC again,
    // ListStart would be 0200.
    Form->List.ListStart = 0x0100;
    PC.SetWord(0x0200);
    Form->ShowWindow();
    EXPECT_EQ(Form->List.ListStart, 0x0100);
}

TEST_F(DebugWindow, ClickingAGroupMakesItsCaptionBlueAndEndsTheOpenEdit)
{
    TDebugForm& form = Show();
    ClickCell(form.ListPaintBox, 0, 0);
    ASSERT_EQ(form.Editing.EditMode, TDebugForm::EditListAddress);
    // The binary pane ends at 16 + 137 = 153 within its group, so a press at 157 lands on the
    // group's own bottom strip. It selects the group without opening an edit on a cell.
    QTest::mouseClick(form.BinGroupBox, Qt::LeftButton, {}, QPoint(300, 157));
    EXPECT_EQ(form.Editing.EditMode, TDebugForm::EditNone);
    EXPECT_EQ(form.ListEdit->width(), 0);
    EXPECT_EQ(Focused(), form.BinEdit);
    // Exactly one of the groups is blue at a time: the five others must all have gone back to the
    // normal text colour.
    for (TGroupBox* group : {form.ListGroupBox, form.RegGroupBox, form.StepGroupBox, form.TraceGroupBox, form.BpGroupBox})
        EXPECT_EQ(group->CaptionColor(), form.palette().color(QPalette::WindowText));
    EXPECT_EQ(form.BinGroupBox->CaptionColor(), QColor(0, 0, 255));

    // A press on an edit inside a group selects that group as well, and the edit pressed keeps the
    // focus.
    QTest::mouseClick(form.TraceEdit, Qt::LeftButton);
    EXPECT_EQ(form.TraceGroupBox->CaptionColor(), QColor(0, 0, 255));
    EXPECT_EQ(form.BinGroupBox->CaptionColor(), form.palette().color(QPalette::WindowText));
    EXPECT_EQ(Focused(), form.TraceEdit);
}

} // namespace
