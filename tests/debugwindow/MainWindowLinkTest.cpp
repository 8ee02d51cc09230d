// The debug window as the main window reaches it: key F3 and the run slice's stop show it.
#include "MainWindowFixture.h"

#include "host/VirtualKeys.h"

namespace {

TEST_F(WithMainWindow, KeyF3ShowsTheWindowAndPausesEmulation)
{
    PC.SetWord(0x0120);
    Main->FormKeyDown(VirtualKey::F3, false);
    EXPECT_TRUE(Form->isVisible());
    EXPECT_TRUE(EmulationPaused);
    EXPECT_EQ(Form->List.ListStart, 0x0120);
}

TEST_F(WithMainWindow, TheRunTimersTickShowsTheWindowWhenTheCountRunsOut)
{
    ControlRegister.SetWord(ControlRunning | ControlFastClock);
    PutWords(0x2000, {0x0A80, 0x0A80, 0x0A80, 0x0A80}); // inc r0
    PC.SetWord(0x2000);
    TraceCount = 2;
    Main->OnRunTimer();
    EXPECT_TRUE(Form->isVisible());
    EXPECT_EQ(R0.Word(), 2);
    EXPECT_TRUE(EmulationPaused);
    EXPECT_EQ(Form->List.ListStart, 0x2004);
}

} // namespace

namespace {

// The main window's run timer running through the debugger's engine, as the program wires it.
class ThroughTheEngine : public WithMainWindow {
protected:
    void SetUp() override
    {
        WithMainWindow::SetUp();
        Main->RunSliceWith = [this] {
            Form->Engine().RunSlice([this](const StopReason& reason) { Form->ShowAt(reason); });
        };
        ControlRegister.SetWord(ControlRunning | ControlFastClock);
        // 2000: inc r0; br 2000   2004: inc r1
        PutWords(0x2000, {0x0A80, 0x01FE});
        PC.SetWord(0x2000);
    }
    int TicksUntilShown()
    {
        for (int tick = 1; tick <= 100; ++tick) {
            Main->OnRunTimer();
            if (Form->isVisible())
                return tick;
        }
        return 0;
    }
};

TEST_F(ThroughTheEngine, ABreakpointOfTheListStopsTheFirmwareWithTheWindowClosedAndOpensItSayingWhy)
{
    std::string error;
    const int id = Form->Engine().Breakpoints().Add(0x2002, Condition::Parse("r0 == 5", error));
    ASSERT_TRUE(error.empty());
    ASSERT_GT(TicksUntilShown(), 0);
    EXPECT_EQ(PC.Word(), 0x2002);
    EXPECT_EQ(R0.Word(), 5);
    EXPECT_TRUE(EmulationPaused);
    EXPECT_EQ(Form->LastStop.Kind, StopKind::Breakpoint);
    EXPECT_EQ(Form->LastStop.Id, id);
    EXPECT_TRUE(Form->windowTitle().contains("breakpoint 1 at 2002")) << Form->windowTitle().toStdString();
    // Closing resumes; the breakpoint is still there and stops again at its condition's next hold.
    Form->Engine().Breakpoints().Find(id)->When = Condition::Parse("r0 == 7", error);
    Form->hide();
    EXPECT_FALSE(Form->LastStop.Stopped()) << "the reason belongs to the stop";
    ASSERT_GT(TicksUntilShown(), 0);
    EXPECT_EQ(R0.Word(), 7);
}

TEST_F(ThroughTheEngine, TheBreakpointFieldsRunStopsAsBeforeAsTheEnginesBreakpointZero)
{
    Form->ShowWindow();
    Form->BpEdit->setText("2002");
    Form->BpButton->click();
    EXPECT_FALSE(Form->isVisible());
    ASSERT_GT(TicksUntilShown(), 0);
    EXPECT_EQ(PC.Word(), 0x2002);
    EXPECT_EQ(R0.Word(), 1);
    EXPECT_EQ(Form->LastStop.Kind, StopKind::Breakpoint);
    EXPECT_EQ(Form->LastStop.Id, 0);
}

} // namespace
