// The debug window's keys: single step, step over, run to the breakpoint or to the line under the
// cursor, and closing with Escape or F3.
#include "DebugWindowFixture.h"

#include "core/Cpu.h"
#include "core/Vectors.h"

#include <QCursor>

namespace {

class DebugKeys : public DebugWindow {
protected:
    void SetUp() override
    {
        DebugWindow::SetUp();
        ControlRegister.SetWord(ControlRunning | ControlFastClock);
        // 2000: jsr pc,2010; inc r1; br .   2010: inc r0; rts pc
        PutWords(0x2000, {JsrPcRelative, 0x000C, IncR1, BranchToItself});
        PutWords(0x2010, {IncR0, RtsPc});
        PC.SetWord(0x2000);
        SP.SetWord(0x2400);
        Show();
    }

    void Key(Qt::Key key) { QTest::keyClick(Focused(), key); }
};

TEST_F(DebugKeys, F7AndF11StepAndTheListingFollowsPcOnlyWhenItLeavesThePage)
{
    TDebugForm& form = *Form;
    EXPECT_EQ(form.List.ListStart, 0x2000);
    Key(Qt::Key_F7); // jsr: PC 2010, on the eighth line
    EXPECT_EQ(PC.Word(), 0x2010);
    EXPECT_EQ(form.List.ListStart, 0x2000);
    Key(Qt::Key_F11);
    EXPECT_EQ(R0.Word(), 1);
    EXPECT_EQ(PC.Word(), 0x2012);
    EXPECT_EQ(form.List.ListStart, 0x2000);
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(EmulationPaused);

    PC.SetWord(0x2100); // off the page: the listing moves to PC
    PutWords(0x2100, {IncR1});
    Key(Qt::Key_F7);
    EXPECT_EQ(form.List.ListStart, 0x2102);
    // A key held down: presses as fast as they come, with no painting between them, each a step.
    PutWords(0x2102, {IncR1, IncR1, IncR1, IncR1, IncR1, IncR1, IncR1, IncR1, IncR1, IncR1});
    for (int i = 0; i < 10; ++i)
        QTest::keyEvent(QTest::Press, Focused(), Qt::Key_F7);
    EXPECT_EQ(R1.Word(), 11);
    EXPECT_EQ(PC.Word(), 0x2116);
}

TEST_F(DebugKeys, F8RunsAJsrToTheNextInstructionAndKeepsTheUsersBreakpoint)
{
    TDebugForm& form = *Form;
    form.BpEdit->setText("2006");
    Key(Qt::Key_F8);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(BreakAddress, 0x2004);
    EXPECT_EQ(TicksUntilShown(), 31);
    EXPECT_EQ(PC.Word(), 0x2004);
    EXPECT_EQ(R0.Word(), 1); // the subroutine ran
    EXPECT_EQ(R1.Word(), 0);
    EXPECT_EQ(SP.Word(), 0x2400);
    EXPECT_EQ(form.BpEdit->text(), "2006");

    // Anything but a jsr is a single step.
    Key(Qt::Key_F10);
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(R1.Word(), 1);
    EXPECT_EQ(PC.Word(), 0x2006);

    // On a stopped clock a step over runs nothing away: it is the step that shows why.
    PC.SetWord(0x2000);
    ControlRegister.SetWord(0);
    Key(Qt::Key_F8);
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(PC.Word(), 0x2000);
    EXPECT_EQ(form.windowTitle(), "Debug Window - clock stopped (F6 starts it)");
}

// A trap instruction is stepped over as the engine steps over it: its handler runs whole.
TEST_F(DebugKeys, F8RunsATrapInstructionsHandlerWhole)
{
    constexpr uint16_t Emt = 0x8800, Rti = 0x0002;
    PutWords(EmtVector, {0x2030, 0x0000});
    PutWords(0x2020, {Emt, BranchToItself});
    PutWords(0x2030, {IncR0, Rti});
    PC.SetWord(0x2020);
    Key(Qt::Key_F8);
    EXPECT_FALSE(Form->isVisible());
    EXPECT_EQ(BreakAddress, 0x2022);
    EXPECT_EQ(TicksUntilShown(), 31);
    EXPECT_EQ(PC.Word(), 0x2022);
    EXPECT_EQ(R0.Word(), 1); // the handler ran
    EXPECT_EQ(SP.Word(), 0x2400);
}

TEST_F(DebugKeys, F9RunsToTheBreakpointAndF4ToTheLineUnderTheCursor)
{
    TDebugForm& form = *Form;
    form.BpEdit->setText("2012");
    Key(Qt::Key_F9);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(BreakAddress, 0x2012);
    EXPECT_EQ(TicksUntilShown(), 31);
    EXPECT_EQ(PC.Word(), 0x2012);

    // The pointer over the third line of a listing from 2000: inc r1 at 2004.
    form.List.SetListOrigin(0x2000);
    Settle();
    const CharGrid grid(form.ListPaintBox);
    QCursor::setPos(form.ListPaintBox->mapToGlobal(QPoint(20, 2 * grid.Ch + 3)));
    Key(Qt::Key_F4);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(BreakAddress, 0x2006);
    EXPECT_EQ(TicksUntilShown(), 31);
    EXPECT_EQ(PC.Word(), 0x2006);
    EXPECT_EQ(form.BpEdit->text(), "2012");

    // With the pointer elsewhere, the open instruction edit's line.
    QCursor::setPos(form.mapToGlobal(QPoint(2, form.height() - 2)));
    PC.SetWord(0x2000);
    form.List.SetListOrigin(0x2000);
    ClickCell(form.ListPaintBox, 8, 2);
    QCursor::setPos(form.mapToGlobal(QPoint(2, form.height() - 2)));
    ASSERT_EQ(form.Editing.EditMode, TDebugForm::EditListInstruction);
    Key(Qt::Key_F4);
    EXPECT_EQ(BreakAddress, 0x2006);
    EXPECT_FALSE(form.isVisible());
}

TEST_F(DebugKeys, EscapeWithNoEditOpenAndF3CloseTheWindowAndResume)
{
    TDebugForm& form = *Form;
    ClickCell(form.RegPaintBox, 5, 0);
    Key(Qt::Key_Escape); // ends the edit only
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.Editing.EditMode, TDebugForm::EditNone);
    Key(Qt::Key_Escape);
    EXPECT_FALSE(form.isVisible());
    EXPECT_FALSE(EmulationPaused);
    EXPECT_EQ(SkipTicks, 30);

    for (QWidget* focus : std::initializer_list<QWidget*>{form.BpEdit, form.StepGroupBox, form.ListEdit}) {
        form.ShowWindow();
        Settle();
        focus->setFocus();
        Key(Qt::Key_Escape);
        EXPECT_FALSE(form.isVisible());
    }
    form.ShowWindow();
    Settle();
    Key(Qt::Key_F3);
    EXPECT_FALSE(form.isVisible());
    EXPECT_FALSE(EmulationPaused);
}

TEST_F(DebugKeys, TheButtonsTooltipsAndTheMenuNameTheKeys)
{
    TDebugForm& form = *Form;
    for (const char* key : {"F7", "F11", "F8", "F10"})
        EXPECT_TRUE(form.StepButton->toolTip().contains(key)) << key;
    for (const char* key : {"F9", "F4", "Escape", "F3"})
        EXPECT_TRUE(form.BpButton->toolTip().contains(key)) << key;
    EXPECT_EQ(form.StepAction->shortcuts(), (QList<QKeySequence>{Qt::Key_F7, Qt::Key_F11}));
    EXPECT_EQ(form.StepOverAction->shortcuts(), (QList<QKeySequence>{Qt::Key_F8, Qt::Key_F10}));
    EXPECT_EQ(form.RunToBreakpointAction->shortcut(), QKeySequence(Qt::Key_F9));
    EXPECT_EQ(form.RunToCursorAction->shortcut(), QKeySequence(Qt::Key_F4));
    EXPECT_EQ(form.CloseAction->shortcut(), QKeySequence(Qt::Key_F3));
}

} // namespace
