// The debug window as the main window reaches it: key F3 and the run slice's stop show it.
#include "DebugWindowFixture.h"

#include "frontpanel/Main.h"
#include "host/VirtualKeys.h"
#include "host/Warning.h"

#include <QDir>

namespace {

class WithMainWindow : public DebugWindow {
protected:
    void SetUp() override
    {
        DebugWindow::SetUp();
        previousFolder = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(Folder.path())); // no images, no settings: warnings only
        SetWarningFunction([](const QString&) {});
        Main = std::make_unique<TMainForm>();
        Create();
        Main->ShowDebugWindow = [this] { Form->ShowWindow(); };
    }
    void TearDown() override
    {
        Main.reset();
        SetWarningFunction({});
        QDir::setCurrent(previousFolder);
        DebugWindow::TearDown();
    }

    std::unique_ptr<TMainForm> Main;

private:
    QString previousFolder;
};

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
