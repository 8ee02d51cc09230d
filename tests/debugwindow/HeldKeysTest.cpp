// The two windows together, as the program links them: a toggle key held down with the keyboard's
// auto-repeat acts once per press, in the device window (F1, Pause, F11, F3) and in the debug window
// (F3, F2), whichever window the repeats reach; and opening the debug window, however it opens,
// writes the RAM to ram.bin.
#include "MainWindowFixture.h"

#include <QCursor>
#include <cstring>
#include <functional>

namespace {

class BothWindows : public WithMainWindow {
protected:
    void SetUp() override
    {
        WithMainWindow::SetUp();
        Main->RunTimer.SetEnabled(false);
        // What the program wires besides (Pv27.cpp).
        Form->OnOpen = [this] { Main->Autosave.SaveNow(); };
        Main->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Main.get()));
    }

    // The window the keyboard reaches: the debug window while it shows, else the device window.
    QWidget* KeyboardWindow() const
    {
        if (Form->isVisible())
            return Form->focusWidget() ? Form->focusWidget() : Form.get();
        return Main.get();
    }
    // A key event as the platform gives it, through the shortcuts of the window it reaches.
    void Send(bool press, Qt::Key key, bool autoRepeat)
    {
        QTest::simulateEvent(KeyboardWindow(), press, key, {}, QString(), autoRepeat);
        QCoreApplication::processEvents();
    }
};

TEST_F(BothWindows, AToggleKeyHeldWithAutoRepeatActsOncePerPress)
{
    const struct {
        const char* name;
        Qt::Key key;
        bool debugWindowFirst; // the press goes to the debug window, shown before it
        std::function<bool()> toggled;
    } cases[] = {
        {"F1 keyboard map", Qt::Key_F1, false, [this] { return Main->KeyboardMapShown(); }},
        {"Pause", Qt::Key_Pause, false, [this] { return Main->Paused(); }},
        {"F11 full screen", Qt::Key_F11, false, [this] { return Main->FullScreen(); }},
        {"F3 opens the debug window", Qt::Key_F3, false, [this] { return Form->isVisible(); }},
        {"F3 closes the debug window", Qt::Key_F3, true, [this] { return !Form->isVisible(); }},
        {"F2 breakpoint under the pointer", Qt::Key_F2, true,
         [this] { return !Form->Engine().Breakpoints().Empty(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.debugWindowFirst) {
            Form->ShowWindow();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.get()));
            const CharGrid grid(Form->ListPaintBox);
            QCursor::setPos(Form->ListPaintBox->mapToGlobal(QPoint(20, 2 * grid.Ch + 3)));
        }
        ASSERT_FALSE(c.toggled());
        Send(true, c.key, false);
        EXPECT_TRUE(c.toggled());
        // X11 repeats a held key as a release and a press, both marked as repeats; others only
        // repeat the press.
        for (int n = 0; n < 5; ++n) {
            Send(false, c.key, true);
            Send(true, c.key, true);
            EXPECT_TRUE(c.toggled()) << "repeat " << n;
        }
        Send(false, c.key, false);
        EXPECT_TRUE(c.toggled());
        // The next press toggles back.
        Send(true, c.key, false);
        Send(false, c.key, false);
        EXPECT_FALSE(c.toggled());
        Form->hide();
        Form->Engine().Breakpoints().Clear();
    }
}

TEST_F(BothWindows, OpeningTheDebugWindowWritesTheRam)
{
    // In the ROM's place, out of the way of the RAM each way fills.
    ControlRegister.SetWord(ControlRunning | ControlFastClock);
    PutWords(0x1000, {0x0A80, 0x01FE}); // inc r0; br back
    PC.SetWord(0x1000);
    const struct {
        const char* name;
        std::function<void()> open;
    } ways[] = {
        {"F3",
         [this] {
             Send(true, Qt::Key_F3, false);
             Send(false, Qt::Key_F3, false);
         }},
        {"a counted run's end",
         [this] {
             TraceCount = 3;
             Main->OnRunTimer();
         }},
        {"a breakpoint of the engine",
         [this] {
             Main->RunSliceWith = [this] {
                 Form->Engine().RunSlice([this](const StopReason& reason) { Form->ShowAt(reason); });
             };
             Form->Engine().Breakpoints().Add(0x1002, {});
             Main->OnRunTimer();
         }},
    };
    uint8_t fill = 0x11;
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        std::memset(Memory + RomEnd, fill, RamSize);
        way.open();
        ASSERT_TRUE(Form->isVisible());
        QFile file(QStringLiteral("ram.bin"));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), QByteArray(RamSize, char(fill)));
        Form->hide();
        SkipTicks = 0;
        fill = uint8_t(fill + 0x11);
    }
}

} // namespace
