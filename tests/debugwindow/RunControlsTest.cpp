// Single steps with the window open, and runs by a count or to a breakpoint that the run slice
// ends by showing the window again.
#include "DebugWindowFixture.h"

#include "core/Cpu.h"

namespace {

constexpr uint16_t BranchBackTwo = 0x01FD; // br to the word two instructions back

class RunControls : public DebugWindow {
protected:
    void SetUp() override
    {
        DebugWindow::SetUp();
        ControlRegister.SetWord(ControlRunning | ControlFastClock);
        // A loop at 0x2000: inc r0; inc r1; br 2000.
        PutWords(0x2000, {IncR0, IncR1, BranchBackTwo});
        PC.SetWord(0x2000);
        Show();
    }
};

TEST_F(RunControls, ASingleStepExecutesOneInstructionAndRepaints)
{
    TDebugForm& form = *Form;
    QTest::mouseClick(form.StepButton, Qt::LeftButton);
    EXPECT_EQ(R0.Word(), 1);
    EXPECT_EQ(PC.Word(), 0x2002);
    EXPECT_EQ(form.List.ListStart, 0x2002);
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(EmulationPaused);
    EXPECT_EQ(form.StepGroupBox->CaptionColor(), QColor(0, 0, 255));
    EXPECT_EQ(Focused(), form.StepGroupBox);
    EXPECT_EQ(Lines(form.RegPaintBox).value(0), "R0: 0001");
    EXPECT_TRUE(Lines(form.ListPaintBox).value(0).startsWith("2002: inc   r1"));

    QTest::mouseClick(form.StepButton, Qt::LeftButton);
    QTest::mouseClick(form.StepButton, Qt::LeftButton);
    EXPECT_EQ(PC.Word(), 0x2000);
    EXPECT_EQ(form.List.ListStart, 0x2000);

    // A stopped processor executes nothing in a step; the panes are painted all the same.
    ControlRegister.SetWord(0);
    QTest::mouseClick(form.StepButton, Qt::LeftButton);
    EXPECT_EQ(PC.Word(), 0x2000);
    EXPECT_EQ(R0.Word(), 1);
}

TEST_F(RunControls, ACountOfThreeShowsTheWindowAgainAfterExactlyThreeSteps)
{
    TDebugForm& form = *Form;
    QTest::mouseClick(form.TraceEdit, Qt::LeftButton);
    Type("x3");
    EXPECT_EQ(form.TraceEdit->text(), "3");
    QTest::mouseClick(form.TraceButton, Qt::LeftButton);
    EXPECT_FALSE(form.isVisible());
    EXPECT_FALSE(EmulationPaused);
    EXPECT_EQ(SkipTicks, 30);
    EXPECT_EQ(TraceCount, 3);
    EXPECT_EQ(BreakAddress, -1);

    EXPECT_EQ(TicksUntilShown(), 31); // 30 skipped, then the count runs out within one tick
    EXPECT_EQ(R0.Word(), 1);
    EXPECT_EQ(R1.Word(), 1);
    EXPECT_EQ(PC.Word(), 0x2000);
    EXPECT_TRUE(EmulationPaused);
    EXPECT_EQ(TraceCount, -1);
    EXPECT_EQ(form.List.ListStart, 0x2000);
    EXPECT_EQ(form.TraceEdit->text(), "3"); // kept for the next run

    // Again, from where it stopped.
    QTest::mouseClick(form.TraceButton, Qt::LeftButton);
    EXPECT_EQ(TicksUntilShown(), 31);
    EXPECT_EQ(R0.Word(), 2);
    EXPECT_EQ(R1.Word(), 2);
    EXPECT_EQ(PC.Word(), 0x2000);

    form.TraceEdit->setText("1");
    QTest::mouseClick(form.TraceButton, Qt::LeftButton);
    EXPECT_EQ(TicksUntilShown(), 31);
    EXPECT_EQ(R0.Word(), 3);
    EXPECT_EQ(PC.Word(), 0x2002);
    EXPECT_EQ(form.List.ListStart, 0x2002);
}

TEST_F(RunControls, ACountOfZeroOrNoneStartsNothing)
{
    TDebugForm& form = *Form;
    for (const char* typed : {"", "0", "000"}) {
        SCOPED_TRACE(typed);
        form.TraceEdit->setText(typed);
        QTest::mouseClick(form.TraceButton, Qt::LeftButton);
        EXPECT_TRUE(form.isVisible());
        EXPECT_TRUE(EmulationPaused);
        EXPECT_EQ(TraceCount, -1);
    }
}

TEST_F(RunControls, ABreakpointStopsWhenPcReachesIt)
{
    TDebugForm& form = *Form;
    QTest::mouseClick(form.BpEdit, Qt::LeftButton);
    Type("2004");
    QTest::mouseClick(form.BpButton, Qt::LeftButton);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(BreakAddress, 0x2004);
    EXPECT_EQ(TraceCount, -1);
    EXPECT_EQ(TicksUntilShown(), 31);
    EXPECT_EQ(PC.Word(), 0x2004);
    EXPECT_EQ(R0.Word(), 1);
    EXPECT_EQ(BreakAddress, -1);
    EXPECT_EQ(form.List.ListStart, 0x2004);

    // At the current PC: the instruction there runs first, and the loop comes back to it.
    form.BpEdit->setText("2004");
    QTest::mouseClick(form.BpButton, Qt::LeftButton);
    EXPECT_EQ(TicksUntilShown(), 31);
    EXPECT_EQ(PC.Word(), 0x2004);
    EXPECT_EQ(R0.Word(), 2);
    EXPECT_EQ(R1.Word(), 2);
}

TEST_F(RunControls, ABreakpointNeverReachedRunsOnUntilTheWindowIsShown)
{
    TDebugForm& form = *Form;
    QTest::mouseClick(form.BpEdit, Qt::LeftButton);
    Type("2001"); // odd: PC never equals it
    QTest::mouseClick(form.BpButton, Qt::LeftButton);
    EXPECT_EQ(TicksUntilShown(40), 0);
    EXPECT_GT(R0.Word(), 100);
    Form->ShowWindow(); // key F3 of the main window
    EXPECT_TRUE(EmulationPaused);
    EXPECT_EQ(BreakAddress, -1);
}

TEST_F(RunControls, ClosingTheWindowRunsFreelyEvenWithACountTyped)
{
    TDebugForm& form = *Form;
    form.TraceEdit->setText("3");
    form.close();
    EXPECT_EQ(TraceCount, -1);
    EXPECT_EQ(TicksUntilShown(40), 0);
    EXPECT_GT(R0.Word(), 3);
}

} // namespace
