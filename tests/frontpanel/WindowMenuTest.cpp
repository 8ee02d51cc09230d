// The context menu and its commands: opening, shortcuts, reset, save states, screenshots, speed,
// pause, zoom, always on top, watch mode, keyboard map, about and quit.
#include "WindowMenuFixture.h"

#include "core/Cpu.h"
#include "frontpanel/RunSpeed.h"
#include "frontpanel/Screenshots.h"
#include "session/Settings.h"
#include "state/MachineState.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>

namespace {

// Runs ticks of the run timer as the window does.
void Ticks(TMainForm& form, int n)
{
    // OnRunTimer is called directly and ShowForm has stopped the window's own timers, so n means
    // exactly n ticks, with no stray tick before, between or after them.
    for (int i = 0; i < n; ++i)
        form.OnRunTimer();
}

TEST_F(WindowMenu, OpensFromTheRightButtonShiftF10AndTheMenuKey)
{
    auto form = ShowForm();
    QMenu& menu = form->Menu().Menu;
    // Hiding the menu first keeps one left open from passing for a new one, and hiding it
    // afterwards lets the next way start closed. Visibility is read as soon as how() returns, so
    // opening the menu must not block until it is closed.
    const auto opens = [&](const std::function<void()>& how) {
        menu.hide();
        how();
        const bool shown = menu.isVisible();
        menu.hide();
        return shown;
    };
    EXPECT_TRUE(opens([&] {
        QContextMenuEvent event(QContextMenuEvent::Mouse, KeyCentre(16), form->mapToGlobal(KeyCentre(16)));
        QApplication::sendEvent(form.get(), &event);
    }));
    EXPECT_TRUE(opens([&] { ClickKey(form.get(), Qt::Key_F10, Qt::ShiftModifier); }));
    EXPECT_TRUE(opens([&] { ClickKey(form.get(), Qt::Key_Menu); }));
    // The right button presses no device key and leaves the left button's doings alone.
    QTest::mousePress(form.get(), Qt::RightButton, {}, KeyCentre(16));
    EXPECT_EQ(KeyIndex1, 0);
    QTest::mouseRelease(form.get(), Qt::RightButton, {}, KeyCentre(16));
    menu.hide();

    // Every item with a key of its own shows it.
    const TMainMenu& m = form->Menu();
    for (QAction* a : {m.Reset, m.SaveState, m.LoadState, m.QuickSave, m.QuickLoad, m.ScreenshotWindow, m.Paste,
                       m.Pause, m.Debugger, m.KeyboardMap, m.Quit})
        EXPECT_FALSE(a->shortcut().isEmpty()) << a->text().toStdString();
    EXPECT_EQ(m.QuickSave->shortcut(), QKeySequence(Qt::Key_F2));
    EXPECT_EQ(m.QuickLoad->shortcut(), QKeySequence(Qt::Key_F4));
    EXPECT_EQ(m.KeyboardMap->shortcut(), QKeySequence(Qt::Key_F1));
    EXPECT_EQ(m.Paste->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_V));
    // Each menu's items are reached by letters of their own.
    for (const QMenu* list : std::initializer_list<const QMenu*>{&m.Menu, m.SpeedMenu, m.ZoomMenu, m.WatchMenu, m.ScreenshotMenu}) {
        // The set starts empty for each menu, so two menus may use the same letter but two items
        // of one menu may not. Lower case makes "&S" and "&s" collide, as they would for someone
        // typing. Separators and items without an ampersand take no part.
        QSet<QChar> letters;
        for (const QAction* a : list->actions()) {
            const QString text = a->text();
            const qsizetype amp = text.indexOf('&');
            if (a->isSeparator() || amp < 0)
                continue;
            EXPECT_FALSE(letters.contains(text[amp + 1].toLower())) << text.toStdString();
            letters.insert(text[amp + 1].toLower());
        }
    }
    // A shortcut is the window's: it presses no device key.
    ClickKey(form.get(), Qt::Key_F1);
    EXPECT_TRUE(form->KeyboardMapShown());
    EXPECT_EQ(KeyIndex2, 0);

    // In the open menu, an item's letter chooses it and closes the menu.
    form->OpenMenu(form->mapToGlobal(QPoint(400, 300)));
    ASSERT_TRUE(menu.isVisible());
    // K is the letter of the keyboard map item. F1 turned the map on above, so choosing the item
    // here must turn it off again. The key goes to the menu, which has the focus of a popup, and
    // must not reach the device either.
    QTest::keyClick(&menu, Qt::Key_K);
    EXPECT_FALSE(form->KeyboardMapShown());
    EXPECT_FALSE(menu.isVisible());
    EXPECT_EQ(KeyIndex2, 0);
}

TEST_F(WindowMenu, ResetIsAPowerCycleThatKeepsTheRam)
{
    auto form = ShowForm();
    // Running first gives R0 a value other than zero; otherwise a reset that cleared the registers
    // would pass the comparison below.
    Ticks(*form, 5);
    ASSERT_NE(R0.Word(), 0);
    Memory[0x2345] = 0x77;
    // Fill the display memory and draw it once, so that the LCD has something on it for the reset
    // to clear.
    std::memset(DisplayRam, 0x1F, DisplayRamSize);
    form->LcdDisplay.RefreshStep();
    const uint16_t r0 = R0.Word();
    // The text is the control code that a real Ctrl+R carries: R is the 18th letter, hence 0x12.
    // The shortcut must win over that text.
    ClickKey(form.get(), Qt::Key_R, Qt::ControlModifier, QString(QChar(0x12)));
    // The start address is the first word of the fixture's ROM, low byte first: 0x00, 0x02 gives
    // 0x0200.
    EXPECT_EQ(PC.Word(), LoopAddress);
    EXPECT_EQ(ControlRegister.Word(), 0x0500);
    EXPECT_EQ(R0.Word(), r0); // registers keep their values through a reset
    EXPECT_EQ(Memory[0x2345], 0x77);
    for (int n = 0; n < DisplayRamSize; ++n)
        ASSERT_EQ(DisplayRam[n], 0) << n;
    // The emptied display memory must count as a change, so this step has to report true. The
    // cursor phase is then set by hand and one more step drawn, so that the comparison does not
    // depend on where the blinking stood.
    ASSERT_TRUE(form->LcdDisplay.RefreshStep());
    QImage blank(LcdWidth, LcdHeight, QImage::Format_RGB32);
    blank.fill(form->Pictures.LcdBackground);
    form->LcdDisplay.CursorPhase = 0;
    form->LcdDisplay.RefreshStep();
    // The comparison starts at row 23 of the LCD; the rows above it are not required to be blank.
    EXPECT_EQ(form->Pictures.LcdBuffer.copy(0, 23, LcdWidth, LcdHeight - 23), blank.copy(0, 23, LcdWidth, LcdHeight - 23));
}

TEST_F(WindowMenu, QuickSaveAndLoadRestoreTheMachine)
{
    auto form = ShowForm();
    Ticks(*form, 7);
    Memory[0x2100] = 0x42;
    ClickKey(form.get(), Qt::Key_F2);
    ASSERT_TRUE(QFile::exists(TMainForm::QuickSaveFile()));
    EXPECT_TRUE(TMainForm::QuickSaveFile().startsWith(QDir::currentPath())); // beside ram.bin
    // No tick runs between F2 and this call, so the bytes taken here describe the same machine as
    // the file just written.
    const std::vector<uint8_t> saved = SaveMachineState();

    // Move both the registers and a RAM byte away from what was saved, so that a load which
    // restored just one of them would be noticed.
    Ticks(*form, 9);
    Memory[0x2100] = 0x00;
    ClickKey(form.get(), Qt::Key_F4);
    EXPECT_EQ(SaveMachineState(), saved);
    EXPECT_TRUE(Warnings.isEmpty()) << Warnings.join("; ").toStdString();
    // It runs on from there.
    Ticks(*form, 1);
    // A restored machine must still be able to run: one tick is enough to change the state again.
    EXPECT_NE(SaveMachineState(), saved);
}

TEST_F(WindowMenu, StatesThroughTheDialogsAndEveryRefusal)
{
    auto form = ShowForm();
    Ticks(*form, 3);
    // Both file dialogs of the fixture answer with NextFile, so Ctrl+S writes this file and Ctrl+O
    // reads the same one back.
    NextFile = QDir::current().absoluteFilePath("mine.pv27state");
    ClickKey(form.get(), Qt::Key_S, Qt::ControlModifier, QString(QChar(0x13)));
    ASSERT_TRUE(QFile::exists(NextFile));
    const std::vector<uint8_t> saved = SaveMachineState();
    Ticks(*form, 3);
    ClickKey(form.get(), Qt::Key_O, Qt::ControlModifier, QString(QChar(0x0F)));
    EXPECT_EQ(SaveMachineState(), saved);
    // Comparing the whole list also shows that each command asked once, in this order, with no
    // further question about the ROM.
    EXPECT_EQ(Asked, (QStringList{"Save state", "Load state"}));

    // A cancelled dialog does nothing.
    NextFile.clear();
    // With an empty NextFile the dialog answers as if cancelled. The ticks move the machine away
    // from the saved state, so that a load carried out anyway would show.
    Ticks(*form, 2);
    const std::vector<uint8_t> running = SaveMachineState();
    form->Menu().LoadState->trigger();
    EXPECT_EQ(SaveMachineState(), running);

    const QByteArray good = ReadFile("mine.pv27state");
    // Tries to load a damaged file and checks that the machine is unchanged to the byte, so a file
    // has to be judged before any of it is applied. Warnings pile up over the test, hence the
    // clearing before each try and the demand for exactly one.
    const auto refused = [&](const char* name, const QByteArray& bytes, const QString& warning) {
        SCOPED_TRACE(name);
        WriteFile("bad.pv27state", bytes);
        Warnings.clear();
        const std::vector<uint8_t> before = SaveMachineState();
        EXPECT_FALSE(form->LoadStateFrom("bad.pv27state"));
        EXPECT_EQ(SaveMachineState(), before);
        ASSERT_EQ(Warnings.size(), 1);
        EXPECT_TRUE(Warnings[0].contains(warning)) << Warnings[0].toStdString();
    };
    refused("truncated", good.left(good.size() - 10), "cut short");
    QByteArray corrupt = good;
    // Flipping one bit keeps the length and the header as they were, which leaves the checksum to
    // notice it. XOR is sure to change the byte, whatever its value.
    corrupt[100] = char(corrupt[100] ^ 0x40);
    refused("corrupt", corrupt, "checksum");
    refused("foreign", BitmapBytes(PlacePicture(8, 8)), "not a save state");
    QByteArray newer = good;
    // Byte 8 holds the format version. The checksum is not worked out anew after this edit, yet
    // the warning must speak of the version and not of damage.
    newer[8] = char(StateFormatVersion + 1);
    refused("newer", newer, "newer version");

    // Another ROM: refused unless the user agrees.
    Memory[0x1000] ^= 0x01;
    // The ROM now differs by one bit from the one the file was saved with. That byte lies beyond
    // the short counting program, so the program itself is unchanged.
    const std::vector<uint8_t> before = SaveMachineState();
    ConfirmAnswer = false;
    Warnings.clear();
    EXPECT_FALSE(form->LoadStateFrom("mine.pv27state"));
    EXPECT_EQ(SaveMachineState(), before);
    EXPECT_TRUE(Asked.last().contains("another ROM")) << Asked.last().toStdString();
    ConfirmAnswer = true;
    EXPECT_TRUE(form->LoadStateFrom("mine.pv27state"));
    // R0 stands 6 bytes after the header, low byte first: 0x34, 0x12 would mean 0x1234. One
    // register is enough to show that the load took place.
    EXPECT_EQ(R0.Word(), saved[StateHeaderSize + 6] | saved[StateHeaderSize + 7] << 8);
    EXPECT_TRUE(Warnings.isEmpty());
}

TEST_F(WindowMenu, QuickLoadWithoutAQuickSaveWarns)
{
    auto form = ShowForm();
    const std::vector<uint8_t> before = SaveMachineState();
    ClickKey(form.get(), Qt::Key_F4);
    EXPECT_EQ(Warnings.size(), 1);
    EXPECT_EQ(SaveMachineState(), before);
}

TEST_F(WindowMenu, StateOfAnotherRamSizeIsRefused)
{
    auto form = ShowForm();
    ASSERT_TRUE(form->SaveStateTo("small.pv27state"));
    // The size changes from 2048 to 4096 bytes after the file was written. The warning must name
    // the file's size, which is the value the user would have to set.
    RamSize = 0x1000; // as if pv27.ini had said so at start-up
    const std::vector<uint8_t> before = SaveMachineState();
    EXPECT_FALSE(form->LoadStateFrom("small.pv27state"));
    EXPECT_EQ(SaveMachineState(), before);
    ASSERT_EQ(Warnings.size(), 1);
    EXPECT_TRUE(Warnings[0].contains("RamSize 2048")) << Warnings[0].toStdString();
}

TEST_F(WindowMenu, ScreenshotsOfTheWindowAndTheLcdGoToAFileAndTheClipboard)
{
    auto form = ShowForm();
    // Put something on the LCD first; a blank one would let a screenshot of plain background pass.
    std::memset(DisplayRam, 0x15, 0x60);
    form->LcdDisplay.RefreshStep();

    NextFile = QDir::current().absoluteFilePath("window.png");
    ClickKey(form.get(), Qt::Key_F12, Qt::ShiftModifier);
    QImage window(NextFile);
    ASSERT_FALSE(window.isNull());
    EXPECT_EQ(window.size(), QSize(FaceWidth, FaceHeight));
    // The upper byte of a pixel is its alpha, which may differ between a loaded PNG and an RGB32
    // buffer. Setting it on both sides leaves just the colours to compare.
    EXPECT_EQ(window.pixel(LcdX, LcdY + 40) | 0xFF000000, form->Pictures.LcdBuffer.pixel(0, 40) | 0xFF000000);

    for (int scale : {1, 2, 4}) {
        SCOPED_TRACE(scale);
        NextFile = QDir::current().absoluteFilePath(QStringLiteral("lcd%1.png").arg(scale));
        form->Menu().ScreenshotLcd.at(scale)->trigger();
        const QImage lcd = QImage(NextFile).convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(lcd.size(), QSize((LcdWidth + 2 * LcdMargin) * scale, (LcdHeight + 2 * LcdMargin) * scale));
        // Crisp: every face pixel becomes a square of scale x scale equal pixels, inside a margin of
        // the LCD's background so that no digit touches the edge.
        const QImage& source = form->Pictures.LcdBuffer;
        for (int y = 0; y < lcd.height(); ++y)
            for (int x = 0; x < lcd.width(); ++x) {
                // Maps a pixel of the screenshot back to the LCD. At scale 4, x = 4 * LcdMargin +
                // 7 gives sx = 1, the second column. Inside the left or top margin the result is
                // negative, and beyond the far edges it is too large; valid() refuses both, so the
                // background colour is expected there.
                const int sx = x / scale - LcdMargin, sy = y / scale - LcdMargin;
                const QRgb expected = source.valid(sx, sy) ? source.pixel(sx, sy) : form->Pictures.LcdBackground;
                ASSERT_EQ(lcd.pixel(x, y), expected | 0xFF000000) << x << ", " << y;
            }
        EXPECT_EQ(QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32), lcd);
    }
    // Cancelling the file dialog still leaves the picture on the clipboard.
    NextFile.clear();
    // The loop left the picture of scale 4 on the clipboard, so finding the size of scale 2 proves
    // that a new one was put there.
    form->Menu().ScreenshotLcd.at(2)->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->image().size(), QSize((LcdWidth + 2 * LcdMargin) * 2, (LcdHeight + 2 * LcdMargin) * 2));
}

TEST_F(WindowMenu, SpeedRunsAMultipleOfTheSliceAndShowsItself)
{
    auto form = ShowForm();
    // Returns how far the program counted in the given ticks. The cast keeps the difference right
    // when R0 wraps: from 0xFFFE to 0x0003 is 5.
    const auto counted = [&](int ticks) {
        const uint16_t before = R0.Word();
        Ticks(*form, ticks);
        return uint16_t(R0.Word() - before);
    };
    Ticks(*form, 2); // past the costly first step after the reset
    const int normal = counted(4);
    ASSERT_GT(normal, 0);
    for (int32_t speed : {2, 4, 10}) {
        SCOPED_TRACE(speed);
        form->Menu().Speed.at(speed)->trigger();
        // The count must be an exact multiple, not a rough one: a speed of 4x runs four times the
        // instructions of the same ticks.
        EXPECT_EQ(counted(4), normal * speed);
        EXPECT_EQ(form->windowTitle(), QStringLiteral("PV27 - %1x").arg(speed));
        EXPECT_TRUE(form->Menu().SpeedMenu->title().contains(QStringLiteral("%1x").arg(speed)));
        EXPECT_TRUE(form->Menu().Speed.at(speed)->isChecked());
    }
    form->Menu().Speed.at(0)->trigger();
    EXPECT_EQ(form->windowTitle(), "PV27 - unlimited");
    // normal covers four ticks, so a quarter of it is one tick's work. This tick uses the real
    // clock, so just a lower bound can be demanded.
    EXPECT_GE(counted(1), normal / 4);
    // Unlimited runs slices until its share of the tick has passed: with a clock that moves 1 ms
    // at each reading, 8 of them.
    const uint16_t before = R0.Word();
    // Calls the tick directly with speed 0, unlimited, and a clock made up for the test. It
    // returns 0 ms, 1 ms, 2 ms and so on, which makes the number of slices the same on a slow and
    // a fast computer.
    RunTick(0, {}, [] {
        static int readings = 0;
        return std::chrono::steady_clock::time_point{} + std::chrono::milliseconds(readings++);
    });
    EXPECT_EQ(uint16_t(R0.Word() - before), 8 * normal / 4);

    ClickKey(form.get(), Qt::Key_Pause);
    EXPECT_TRUE(form->Paused());
    EXPECT_EQ(form->windowTitle(), "PV27 - unlimited, paused");
    EXPECT_EQ(counted(5), 0);
    EXPECT_TRUE(form->Menu().Pause->isChecked());
    // Changing the speed must not end the pause. At 1x the title leaves the speed out, so just the
    // pause remains in it.
    form->Menu().Speed.at(1)->trigger();
    EXPECT_EQ(form->windowTitle(), "PV27 - paused");
    ClickKey(form.get(), Qt::Key_Pause);
    EXPECT_EQ(form->windowTitle(), "PV27");
    // After the pause the count is the usual one again: the ticks that passed while paused are not
    // made up for.
    EXPECT_EQ(counted(4), normal);
}

TEST_F(WindowMenu, SpeedLeavesSkipTicksAndTheDebugWindowsStopAlone)
{
    auto form = ShowForm();
    form->SetSpeed(10);
    // Each tick uses up one skipped tick whatever the speed. Were they counted per slice, speed 10
    // would spend all three within the first tick and R0 would move.
    SkipTicks = 3;
    const uint16_t before = R0.Word();
    Ticks(*form, 3);
    EXPECT_EQ(SkipTicks, 0);
    EXPECT_EQ(R0.Word(), before);
    int shown = 0;
    // Takes the place of the real debug window: it sets the pause flag and ends the countdown. The
    // remaining slices of the tick at speed 10 must then run nothing, or R0 would go past the
    // value expected below.
    form->ShowDebugWindow = [&] {
        ++shown;
        EmulationPaused = true;
        TraceCount = -1;
    };
    TraceCount = 3;
    Ticks(*form, 1);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(R0.Word(), uint16_t(before + 2)); // three steps: inc, br, inc
}

TEST_F(WindowMenu, ZoomScalesTheFaceAndHitTestsFollow)
{
    auto form = ShowForm();
    const QImage face = PlacePicture(FaceWidth, FaceHeight);
    // 100 comes last, so that the way back from a larger zoom is tested too.
    for (int32_t zoom : {150, 200, 300, 100}) {
        SCOPED_TRACE(zoom);
        const qreal scale = zoom / 100.0;
        form->Menu().Zoom.at(zoom)->trigger();
        EXPECT_EQ(form->size(), QSize(qRound(FaceWidth * scale), qRound(FaceHeight * scale)));
        EXPECT_TRUE(form->Menu().Zoom.at(zoom)->isChecked());
        const QImage shown = form->grab().toImage().convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(shown.size(), form->size());
        for (const QPoint p : {QPoint(400, 30), QPoint(600, 650), QPoint(10, 350)}) {
            // Adding half the scale aims at the middle of the enlarged pixel. At 300 %, x = 400
            // gives 1201.5, cut to 1201, the middle one of 1200 to 1202.
            const QPoint at(int(p.x() * scale + scale / 2), int(p.y() * scale + scale / 2));
            if (zoom % 100 == 0) {
                EXPECT_EQ(shown.pixel(at), face.pixel(p)) << p.x() << ", " << p.y();
            } else {
                // Between whole scales the face is smooth, so that the LCD's dots stay even.
                const QRgb a = shown.pixel(at), b = face.pixel(p);
                // The three colour differences are added up, and 6 in total is allowed for the
                // blending of neighbouring pixels.
                EXPECT_LE(std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b)), 6)
                    << p.x() << ", " << p.y();
            }
        }
        for (int32_t key : {1, 16, 40, 75, 76}) {
            QTest::mousePress(form.get(), Qt::LeftButton, {}, KeyCentre(key, scale));
            EXPECT_EQ(KeyIndex1, key);
            QTest::mouseRelease(form.get(), Qt::LeftButton, {}, KeyCentre(key, scale));
        }
        EXPECT_TRUE(HaltRequest); // released over the HALT key
        // The flag outlives the round; left set, it would let the next zoom pass without its HALT
        // key working.
        HaltRequest = false;
        // Just outside a key's right edge, at the zoom's scale, is no key.
        const KeyRectangle r = KeyRectangleOf(16);
        QTest::mousePress(form.get(), Qt::LeftButton, {}, QPoint(int((r.X + r.Width) * scale + 1), int((r.Y + 2) * scale)));
        EXPECT_EQ(KeyIndex1, 0);
        QTest::mouseRelease(form.get(), Qt::LeftButton, {}, QPoint(0, 0));
    }
}

TEST_F(WindowMenu, IdleRefreshAtThreeHundredPercentDrawsNothing)
{
    auto form = ShowForm();
    form->SetZoom(300);
    // Let the painting caused by showing and zooming happen before the counter is installed, so
    // that it is not counted.
    form->OnRefreshTimer();
    QApplication::processEvents();
    struct PaintCounter : QObject {
        int Paints = 0;
        // Counts paint events and returns false, so that the form still handles them as usual.
        bool eventFilter(QObject*, QEvent* event) override
        {
            Paints += event->type() == QEvent::Paint;
            return false;
        }
    } counter;
    form->installEventFilter(&counter);
    for (int i = 0; i < 10; ++i) {
        form->OnRefreshTimer();
        QApplication::processEvents();
    }
    EXPECT_EQ(counter.Paints, 0);
    DisplayRam[9] = 0x1F;
    form->OnRefreshTimer();
    form->repaint(form->rect()); // flush what the refresh asked for
    EXPECT_GT(counter.Paints, 0);
    form->removeEventFilter(&counter);
}

TEST_F(WindowMenu, AlwaysOnTopWatchModeAboutDebuggerAndQuit)
{
    auto form = ShowForm();
    form->Menu().AlwaysOnTop->trigger();
    EXPECT_TRUE(form->windowFlags() & Qt::WindowStaysOnTopHint);
    // Qt hides a window when its flags are changed, so the form has to show itself again.
    EXPECT_TRUE(form->isVisible());
    form->Menu().AlwaysOnTop->trigger();
    EXPECT_FALSE(form->windowFlags() & Qt::WindowStaysOnTopHint);

    // The bare piece of the face under the watch, which is what the buffer must hold again once
    // the watch is switched off.
    const QImage faceWatch = PlacePicture(FaceWidth, FaceHeight).copy(WatchX, WatchY, WatchWidth, WatchHeight);
    form->Menu().Watch.at(2)->trigger();
    EXPECT_EQ(WatchMode, 2);
    EXPECT_TRUE(form->WatchTimer.isActive());
    // The event loop has not run since the choice, so no timer tick can have done this drawing.
    EXPECT_NE(form->Pictures.WatchBuffer, faceWatch); // drawn at once
    form->Menu().Watch.at(3)->trigger();
    EXPECT_FALSE(form->WatchTimer.isActive());
    EXPECT_EQ(form->Pictures.WatchBuffer, faceWatch);
    form->Menu().Watch.at(0)->trigger();
    EXPECT_TRUE(form->Menu().Watch.at(0)->isChecked());

    form->Menu().About->trigger();
    EXPECT_EQ(Informed.size(), 1);
    int debugCalls = 0;
    form->ShowDebugWindow = [&] { ++debugCalls; };
    form->Menu().Debugger->trigger();
    ClickKey(form.get(), Qt::Key_F3);
    // Two calls in all: one from the menu item and one from F3.
    EXPECT_EQ(debugCalls, 2);
    ClickKey(form.get(), Qt::Key_Q, Qt::ControlModifier, QString(QChar(0x11)));
    EXPECT_TRUE(form->Closed());
    EXPECT_EQ(EndProgramCalls, 1);
    EXPECT_EQ(ReadFile("ram.bin").size(), 2048); // the close sequence ran
}

QByteArray ShippedSettings()
{
    QFile file(qEnvironmentVariable("PV27_SOURCE_DIR") + "/assets/pv27.ini");
    // If the file cannot be opened, the returned text has no [Window] section, and the first check
    // of the test below fails.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("unreadable");
}

TEST_F(WindowMenu, WindowSettingsComeFromTheIniFile)
{
    // Without this check a missing file would go unnoticed, since settings that say nothing give
    // the same defaults as the table expects.
    ASSERT_TRUE(ShippedSettings().contains("[Window]"));
    struct Case {
        QByteArray Text;
        int32_t Speed, Zoom;
        bool OnTop, Latin;
    };
    // The first row has no settings at all. The fourth has values outside those offered: speed 3,
    // zoom 120, 2 and "yes" for the switches. Each falls back to its default instead of the
    // nearest choice or "on".
    const Case cases[] = {
        {"", 1, 100, false, false},
        {"[Window]\nSpeed=4\nZoom=200\nAlwaysOnTop=1\nLatinLetters=1\n", 4, 200, true, true},
        {"[Window]\nSpeed=0\nZoom=150\n", 0, 150, false, false},
        {"[Window]\nSpeed=3\nZoom=120\nAlwaysOnTop=2\nLatinLetters=yes\n", 1, 100, false, false},
        // The file the run folder starts with documents the defaults and must give them.
        {ShippedSettings(), 1, 100, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text.toStdString());
        // The file must be in place before ShowForm, because the new form takes its choices from
        // it. Each round makes a form of its own.
        WriteFile("pv27.ini", c.Text);
        auto form = ShowForm();
        EXPECT_EQ(form->Choices.Speed, c.Speed);
        EXPECT_EQ(form->Choices.Zoom, c.Zoom);
        EXPECT_EQ(form->Choices.AlwaysOnTop, c.OnTop);
        EXPECT_EQ(form->Choices.LatinLetters, c.Latin);
        EXPECT_EQ(form->size(), QSize(qRound(FaceWidth * c.Zoom / 100.0), qRound(FaceHeight * c.Zoom / 100.0)));
        EXPECT_EQ(bool(form->windowFlags() & Qt::WindowStaysOnTopHint), c.OnTop);
    }
}

} // namespace
