// What the window offers beyond the device: choices remembered between starts, messages on the
// face, zoom that fits the screen, file suffixes, dropped files, quick slots with undo, LCD
// recordings, and input recorded and replayed to the same machine state.
#include "WindowMenuFixture.h"

#include "firmware/FirmwareLcd.h"

#include "core/Cpu.h"
#include "frontpanel/FaceMessages.h"
#include "frontpanel/ScreenFit.h"
#include "frontpanel/Screenshots.h"
#include "frontpanel/Shortcuts.h"
#include "frontpanel/WindowSettings.h"
#include "session/InputRecord.h"
#include "session/Settings.h"
#include "state/MachineState.h"
#include "state/StateFile.h"

#include <QImageReader>
#include <QMimeData>
#include <QProcess>
#include <QUrl>

namespace {

// Calls the run timer's handler directly, so the machine advances by a number of ticks the test
// chooses and not by the wall clock.
void Ticks(TMainForm& form, int n)
{
    for (int i = 0; i < n; ++i)
        form.OnRunTimer();
}

TEST_F(WindowMenu, ChoicesAreRememberedAcrossStartsAndForgotten)
{
    // Each value here differs from the one chosen through the menu below, so every later check
    // tells whether it came from this file or from the remembered choices.
    WriteFile("pv27.ini", "[Window]\nSpeed=2\nZoom=150\n[Settings]\nWatchMode=1\n");
    {
        auto form = ShowForm();
        EXPECT_EQ(form->Choices.Speed, 2); // nothing remembered yet: pv27.ini's
        form->Menu().Speed.at(4)->trigger();
        form->Menu().Zoom.at(200)->trigger();
        form->Menu().AlwaysOnTop->trigger();
        form->Menu().LatinLetters->trigger();
        form->Menu().Watch.at(2)->trigger();
        // The user puts the window somewhere.
        form->move(321, 123);
        form->StartWindowDrag();
        form->close();
    }
    const QByteArray ini = ReadFile("pv27.ini");
    {
        // The first window has been closed and destroyed at the end of its block, so this is a new
        // start with the same pv27.ini.
        auto form = ShowForm();
        EXPECT_EQ(form->Choices.Speed, 4);
        EXPECT_EQ(form->Choices.Zoom, 200);
        EXPECT_TRUE(form->Choices.AlwaysOnTop);
        EXPECT_TRUE(form->Choices.LatinLetters);
        EXPECT_EQ(WatchMode, 2);
        EXPECT_EQ(form->size(), QSize(FaceWidth * 2, FaceHeight * 2));
        EXPECT_EQ(form->pos(), QPoint(321, 123));
        // Forgetting works at once, in the open window: speed and watch mode fall back to
        // pv27.ini's. The third start below also shows that closing this window did not write the
        // forgotten choices back.
        form->Menu().ForgetSettings->trigger();
        EXPECT_EQ(form->Choices.Speed, 2);
        EXPECT_EQ(WatchMode, 1);
        form->close();
    }
    EXPECT_EQ(ReadFile("pv27.ini"), ini); // never written
    auto form = ShowForm();
    EXPECT_EQ(form->Choices.Speed, 2);
    EXPECT_EQ(form->Choices.Zoom, 150);
    EXPECT_FALSE(form->Choices.LatinLetters);
    EXPECT_NE(form->pos(), QPoint(321, 123));
    // Nothing of this went to the user's own settings folder.
    EXPECT_TRUE(RememberedChoicesFile().startsWith(Folder.path()));
}

TEST_F(WindowMenu, RememberedGarbageGivesTheIniValues)
{
    // No window has run in this test yet, so the folder for the remembered choices may not exist.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(RememberedChoicesFile()).path()));
    // Each line is wrong in its own way: 7 is a number but no speed on offer, abc is no number, 2
    // is neither off nor on, and 9 is no watch mode. One bad value must not spoil the others or
    // stop the start.
    WriteFile(RememberedChoicesFile(), "[Window]\nSpeed=7\nZoom=abc\nAlwaysOnTop=2\nWatchMode=9\n\x01\x02garbage");
    WriteFile("pv27.ini", "[Window]\nSpeed=10\n");
    auto form = ShowForm();
    // Only Speed is set in pv27.ini, so it gives 10; the other choices end at their defaults.
    EXPECT_EQ(form->Choices.Speed, 10);
    EXPECT_EQ(form->Choices.Zoom, 100);
    EXPECT_FALSE(form->Choices.AlwaysOnTop);
    EXPECT_EQ(WatchMode, 0);
}

// The face's pixels in a rectangle of the window's picture.
QImage Area(TMainForm& form, const QRect& faceRect)
{
    // Pending events are handled first, so that the picture shows the window's present state. The
    // conversion gives every picture one format, because QImage counts pictures of different
    // formats as unequal.
    QApplication::processEvents();
    return form.grab().toImage().convertToFormat(QImage::Format_RGB32).copy(form.ToWindow(faceRect));
}

TEST_F(WindowMenu, MessagesAndBadgesAreDrawnOnTheFaceNeverOnTheLcd)
{
    auto form = ShowForm();
    // Taken before any key is pressed: the bare face that the later pictures are compared with.
    const QImage plainMessage = Area(*form, MessageArea), plainBadge = Area(*form, BadgeArea);
    const QImage lcd = Area(*form, QRect(LcdX, LcdY, LcdWidth, LcdHeight));

    ClickKey(form.get(), Qt::Key_Pause);
    EXPECT_TRUE(form->CurrentMessage().startsWith("Paused"));
    EXPECT_EQ(form->Badges(), QStringList{"PAUSED"});
    EXPECT_NE(Area(*form, MessageArea), plainMessage);
    EXPECT_NE(Area(*form, BadgeArea), plainBadge);
    EXPECT_EQ(Area(*form, QRect(LcdX, LcdY, LcdWidth, LcdHeight)), lcd);

    ClickKey(form.get(), Qt::Key_F2);
    EXPECT_EQ(form->CurrentMessage(), "State saved: quicksave.pv27state");
    const QImage saved = Area(*form, MessageArea);
    EXPECT_NE(saved, plainMessage);
    // A screenshot of the device leaves out what the window says about itself.
    EXPECT_EQ(form->Screenshot(0).copy(MessageArea), plainMessage);

    ClickKey(form.get(), Qt::Key_Pause);
    EXPECT_TRUE(form->Badges().isEmpty());
    ClickKey(form.get(), Qt::Key_2, Qt::ControlModifier);
    EXPECT_EQ(form->Choices.Speed, 2);
    EXPECT_EQ(form->Badges(), QStringList{"2X"});
    // The message goes after its time.
    EXPECT_TRUE(WaitUntil([&] { return form->CurrentMessage().isEmpty(); }, MessageMilliseconds + 1000));
    // Going back to normal speed shows a message of its own, so the area is compared only after
    // that one has had its time too.
    ClickKey(form.get(), Qt::Key_1, Qt::ControlModifier);
    QTest::qWait(MessageMilliseconds + 100);
    EXPECT_EQ(Area(*form, MessageArea), plainMessage);
    // The areas stay off the LCD and the watch.
    for (const QRect& r : {MessageArea, BadgeArea}) {
        // The LCD is widened by 12 pixels on each side, so the areas must also keep clear of its
        // surroundings.
        EXPECT_FALSE(r.intersects(QRect(LcdX - 12, LcdY - 12, LcdWidth + 24, LcdHeight + 24)));
        EXPECT_FALSE(r.intersects(QRect(WatchX, WatchY, WatchWidth, WatchHeight)));
    }
}

TEST(ScreenFit, EveryZoomStepStaysOnTheScreensAvailableArea)
{
    const QSize face(FaceWidth, FaceHeight);
    // Screens less a panel of 40 pixels at the bottom.
    for (const QRect available : {QRect(0, 0, 1280, 984), QRect(0, 0, 1920, 1040), QRect(1920, 0, 1280, 1024)}) {
        SCOPED_TRACE(available.width());
        int32_t zoom = 100;
        for (int step = 0; step < 6; ++step) {
            // Asks for the next larger step again and again. On these screens no larger one fits,
            // so the zoom has to stay at 100 instead of running on or wrapping round.
            zoom = ZoomStep(face, zoom, 1, available);
            const QSize size(qRound(FaceWidth * zoom / 100.0), qRound(FaceHeight * zoom / 100.0));
            // 100 % is the floor and is allowed even where it would not fit; only the larger steps
            // have to.
            EXPECT_TRUE(zoom == 100 || (size.width() <= available.width() && size.height() <= available.height()));
            // Wherever the window was, it is put whole on the screen.
            for (const QPoint at : {QPoint(1800, 900), QPoint(-300, -200), available.topLeft()}) {
                // The places lie beyond the right and bottom edges, beyond the left and top ones,
                // and exactly at the corner. The third screen begins at x = 1920, so placing has
                // to reckon from the screen's own corner and not from 0.
                const QRect placed(KeepOnScreen(QRect(at, size), {available}), size);
                EXPECT_TRUE(available.contains(placed)) << at.x() << ", " << at.y();
            }
        }
        EXPECT_EQ(zoom, 100); // 150 % is 1118 x 1050: too tall for both
        EXPECT_EQ(FittingZoom(face, 300, available), 100);
    }
    // The face is 745 x 700, so 200 % is 1490 x 1400 and just fits a height of 1400. With 1300 the
    // answer drops to 150 %, which is 1050 high, and 300 % needs exactly the 2100 of the last
    // screen.
    EXPECT_EQ(FittingZoom(face, 300, QRect(0, 0, 2560, 1400)), 200);
    EXPECT_EQ(FittingZoom(face, 300, QRect(0, 0, 2560, 1300)), 150);
    EXPECT_EQ(FittingZoom(face, 300, QRect(0, 0, 3840, 2100)), 300);
    // Stepping down ignores the screen's size: even where nothing fits, a window that is too large
    // can still be made smaller.
    EXPECT_EQ(ZoomStep(face, 200, -1, QRect(0, 0, 10, 10)), 150);

    // Full screen: whole-pixel steps where they fit, smooth below, centred.
    const FaceView big = FullScreenView(face, QSize(1920, 1080));
    EXPECT_EQ(big.Scale, 1);
    EXPECT_FALSE(big.Smooth);
    EXPECT_EQ(big.Offset, QPoint((1920 - FaceWidth) / 2, (1080 - FaceHeight) / 2));
    // Three times 700 is 2100 and fits into 2160; four times would be 2800.
    EXPECT_EQ(FullScreenView(face, QSize(3840, 2160)).Scale, 3);
    // 600 is less than the face's own height of 700, so no whole step fits and the scale must fall
    // to 600 / 700 or less.
    const FaceView small = FullScreenView(face, QSize(800, 600));
    EXPECT_TRUE(small.Smooth);
    EXPECT_LE(FaceHeight * small.Scale, 600);
}

TEST_F(WindowMenu, TheWindowRefusesZoomsThatDoNotFitAndStaysOnTheScreen)
{
    Screens = {QRect(0, 0, 1280, 984)};
    WriteFile("pv27.ini", "[Window]\nZoom=200\n");
    auto form = ShowForm();
    EXPECT_EQ(form->Choices.Zoom, 100);
    EXPECT_FALSE(form->Menu().Zoom.at(150)->isEnabled());
    // The menu entry is disabled, but SetZoom can be called without the menu and has to refuse by
    // itself.
    form->SetZoom(150);
    EXPECT_EQ(form->Choices.Zoom, 100);
    form->Perform({MenuCommand::ZoomIn});
    EXPECT_EQ(form->size(), QSize(FaceWidth, FaceHeight));
    EXPECT_TRUE(Screens[0].contains(form->geometry()));

    Screens = {QRect(0, 0, 1920, 1040), QRect(1920, 0, 2560, 1400)};
    // x = 2000 lies on the second screen, whose height of 1400 has room for 150 % (1050 high). The
    // first, 1040 high, would refuse it, so this checks that the window's own screen decides.
    form->move(2000, 100);
    form->Perform({MenuCommand::ZoomIn});
    EXPECT_EQ(form->Choices.Zoom, 150);
    EXPECT_TRUE(Screens[1].contains(form->geometry()));
    ClickKey(form.get(), Qt::Key_0, Qt::ControlModifier);
    EXPECT_EQ(form->Choices.Zoom, 100);

    ClickKey(form.get(), Qt::Key_F11);
    EXPECT_TRUE(form->FullScreen());
    ClickKey(form.get(), Qt::Key_Escape);
    EXPECT_FALSE(form->FullScreen());
    EXPECT_EQ(KeyIndex2, 0); // Escape left the full screen, and pressed no key
    EXPECT_EQ(form->size(), QSize(FaceWidth, FaceHeight));
}

TEST(Shortcuts, TakeNoKeyOfTheDevice)
{
    // Builds the key event from plain values, so no window is needed. A false result means that no
    // shortcut takes the key, which leaves it to the device.
    const auto action = [](int qtKey, bool ctrl = false, bool alt = false, bool shift = false, bool keypad = false) {
        KeyEventInput input;
        input.QtKey = qtKey, input.Ctrl = ctrl, input.Alt = alt, input.Shift = shift, input.Keypad = keypad;
        return ShortcutAction(input);
    };
    // Ctrl with = and - are ANS and the power key; F5..F8 are keys 81..78 with any modifier.
    EXPECT_FALSE(action(Qt::Key_Equal, true));
    // The same key with Ctrl is a zoom shortcut below when it comes from the number pad; only the
    // Keypad flag tells the two apart.
    EXPECT_FALSE(action(Qt::Key_Minus, true));
    for (int f = Qt::Key_F5; f <= Qt::Key_F8; ++f) {
        EXPECT_FALSE(action(f));
        EXPECT_FALSE(action(f, false, false, true));
    }
    EXPECT_EQ(action(Qt::Key_Plus, true, false, false, true), MenuAction{MenuCommand::ZoomIn});
    EXPECT_EQ(action(Qt::Key_Minus, true, false, false, true), MenuAction{MenuCommand::ZoomOut});
    // The digit is the place of the speed in the list, not the speed itself: Ctrl+4 gives 10.
    EXPECT_EQ(action(Qt::Key_4, true), (MenuAction{MenuCommand::Speed, 10}));
    // Alt with a digit loads a slot, and Ctrl added to it saves. Mixing them up would overwrite a
    // saved state.
    EXPECT_EQ(action(Qt::Key_3, false, true), (MenuAction{MenuCommand::LoadSlot, 3}));
    EXPECT_EQ(action(Qt::Key_9, true, true), (MenuAction{MenuCommand::SaveSlot, 9}));
    EXPECT_EQ(action(Qt::Key_F12), MenuAction{MenuCommand::QuickScreenshot});
    EXPECT_EQ(action(Qt::Key_F12, false, false, true), (MenuAction{MenuCommand::Screenshot, 0}));
}

TEST_F(WindowMenu, DialogsAddTheSuffixAndF12NumbersItsFiles)
{
    EXPECT_EQ(WithSuffix("state42", ".pv27state"), "state42.pv27state");
    // The suffix is compared without regard to case, so a name that already has it in capitals
    // gets no second one.
    EXPECT_EQ(WithSuffix("a.PV27STATE", ".pv27state"), "a.PV27STATE");
    EXPECT_EQ(WithSuffix("lcd4", ".png"), "lcd4.png");
    // An empty name has to stay empty; with a suffix added it would become a file called just
    // .png.
    EXPECT_EQ(WithSuffix("", ".png"), "");
    auto form = ShowForm();
    NextFile = QDir::current().absoluteFilePath("state42");
    form->Menu().SaveState->trigger();
    EXPECT_TRUE(QFile::exists("state42.pv27state"));
    NextFile = QDir::current().absoluteFilePath("lcd4");
    form->Menu().ScreenshotLcd.at(1)->trigger();
    EXPECT_FALSE(QImage("lcd4.png").isNull());
    // Emptied here so that it can hold only what F12 asks for, which must be nothing.
    Asked.clear();
    ClickKey(form.get(), Qt::Key_F12);
    // The second press must take the next number and leave the first picture alone.
    ClickKey(form.get(), Qt::Key_F12);
    EXPECT_TRUE(Asked.isEmpty());
    EXPECT_EQ(QImage("screenshots/pv27-0001.png").size(), QSize(FaceWidth, FaceHeight));
    EXPECT_TRUE(QFile::exists("screenshots/pv27-0002.png"));
    EXPECT_TRUE(Warnings.isEmpty()) << Warnings.join("; ").toStdString();
}

// Plays a drag from outside: the enter event first, because Qt gives a drop only to a widget that
// has accepted the enter. Both events keep just a pointer to data, which therefore has to live
// until they have been handled. A failed ASSERT here leaves only this function; the calling test
// goes on.
void Drop(QWidget* widget, const QString& file)
{
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(file)});
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(widget, &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(widget, &drop);
    QApplication::processEvents();
}

TEST_F(WindowMenu, DroppedFilesLoadOrRestartTheDeviceAfterAsking)
{
    auto form = ShowForm();
    Ticks(*form, 4);
    ASSERT_TRUE(form->SaveStateTo("dropped.pv27state"));
    const std::vector<uint8_t> saved = SaveMachineState();
    // Moves the machine away from the saved state; without this the comparison after the drop
    // would hold even if nothing were loaded.
    Ticks(*form, 4);
    Drop(form.get(), QDir::current().absoluteFilePath("dropped.pv27state"));
    EXPECT_EQ(SaveMachineState(), saved);
    // ... and the load can be undone.
    const uint16_t r0 = R0.Word();
    Ticks(*form, 3);
    form->Menu().UndoLoad->trigger();
    EXPECT_NE(SaveMachineState(), saved);
    EXPECT_NE(R0.Word(), r0);

    // A ROM image: asked first; no means nothing changes.
    QTemporaryDir elsewhere;
    QByteArray rom = CountingRom();
    rom[LoopAddress] = char(0xC0); // inc r0 becomes inc r3... a ROM of its own
    // Also called rom.bin but in another folder, so the drop has to bring its contents into the
    // run folder, over the ROM there.
    WriteFile(elsewhere.filePath("rom.bin"), rom);
    const QByteArray oldRom = ReadFile("rom.bin");
    ConfirmAnswer = false;
    Drop(form.get(), elsewhere.filePath("rom.bin"));
    EXPECT_EQ(ReadFile("rom.bin"), oldRom);
    ConfirmAnswer = true;
    Drop(form.get(), elsewhere.filePath("rom.bin"));
    EXPECT_EQ(ReadFile("rom.bin"), rom);
    // The ROM that was replaced stays beside the new one as a backup.
    EXPECT_EQ(ReadFile("rom.bin.bak"), oldRom);
    EXPECT_EQ(Memory[LoopAddress], uint8_t(0xC0));
    // Holds only because no tick is given after the drop: the first one would move PC on.
    EXPECT_EQ(PC.Word(), LoopAddress); // restarted
    EXPECT_TRUE(Warnings.isEmpty()) << Warnings.join("; ").toStdString();
}

TEST_F(WindowMenu, QuickSlotsKeepTheirStatesAndPictures)
{
    auto form = ShowForm();
    Ticks(*form, 3);
    ClickKey(form.get(), Qt::Key_5, Qt::ControlModifier | Qt::AltModifier);
    ASSERT_TRUE(QFile::exists(TMainForm::SlotFile(5)));
    EXPECT_TRUE(TMainForm::SlotFile(5).startsWith(QDir::currentPath()));
    EXPECT_FALSE(QImage("slot5.png").isNull());
    // No tick lies between the key press and this line, so it is the very state that went into the
    // slot.
    const std::vector<uint8_t> saved = SaveMachineState();
    Ticks(*form, 3);
    ClickKey(form.get(), Qt::Key_5, Qt::AltModifier);
    EXPECT_EQ(SaveMachineState(), saved);
    form->OpenMenu(QPoint(0, 0));
    form->Menu().Menu.hide();
    // Looked at after the menu has been opened. Slot 5 shows its picture; slot 6 was never saved,
    // so it has no picture and cannot be loaded.
    EXPECT_FALSE(form->Menu().Slot.at(5)->icon().isNull());
    EXPECT_TRUE(form->Menu().Slot.at(6)->icon().isNull());
    EXPECT_FALSE(form->Menu().LoadSlot.at(6)->isEnabled());
}

TEST_F(WindowMenu, TheLcdIsRecordedAsAGifOfItsFrames)
{
    // The built pictures have to be in place before ShowForm makes the window that uses them.
    QFile::remove("face.bmp");
    QFile::remove("digits.bmp");
    CopyBuiltFiles({"face.bmp", "digits.bmp"});
    auto form = ShowForm();
    std::vector<QImage> expected;
    // Draws the expected frame from the window's own LCD buffer, at the scale of 2 that the
    // recording is compared with.
    const auto frame = [&] { return LcdScreenshot(form->Pictures.LcdBuffer, 2, form->Pictures.LcdBackground); };
    NextFile = QDir::current().absoluteFilePath("lcd");
    form->Menu().RecordLcd->trigger();
    EXPECT_TRUE(form->RecordingLcd());
    EXPECT_TRUE(form->Badges().contains("REC LCD"));
    // The recording opens with the LCD as it stands, so this frame and the three patterns make
    // four.
    expected.push_back(frame());
    // In bits the patterns are 10101, 01010 and 11111. Each differs from the one before, so each
    // must give a new frame, while the ticks between that change nothing must add none.
    for (uint8_t pattern : {0x15, 0x0A, 0x1F}) {
        std::memset(DisplayRam, pattern, 0x60);
        // Brings the bytes written by hand into the LCD's picture before the ticks run.
        form->LcdDisplay.RefreshStep();
        Ticks(*form, 5);
        expected.push_back(frame());
    }
    form->Menu().RecordLcd->trigger();
    EXPECT_FALSE(form->RecordingLcd());
    QImageReader reader("lcd.gif");
    ASSERT_TRUE(reader.canRead()) << reader.errorString().toStdString();
    std::vector<QImage> frames;
    std::vector<int> delays;
    for (QImage image; reader.read(&image);) {
        frames.push_back(image.convertToFormat(QImage::Format_RGB32));
        // Asked right after its image is read, so the delay at n tells how long frame n stays.
        delays.push_back(reader.nextImageDelay());
    }
    // Has to stop the test when the counts differ, because the loop below uses one index for both
    // lists.
    ASSERT_EQ(frames.size(), expected.size());
    for (size_t n = 0; n < frames.size(); ++n)
        EXPECT_EQ(frames[n], expected[n].convertToFormat(QImage::Format_RGB32)) << n;
    // Five ticks of 10 ms of emulated time each.
    EXPECT_EQ(delays[1], 50);
}

TEST_F(WindowMenu, RecordedInputReplaysToTheSameMachineState)
{
    // The demo firmware takes the place of the fixture's ROM and must be written before the window
    // starts with it.
    WriteFile("rom.bin", ReadFile(qEnvironmentVariable("PV27_BINARY_DIR") + "/assets/rom.bin"));
    auto form = ShowForm();
    // Takes the firmware past its greeting. The recording thus begins in the middle of a run,
    // which is why a state file is kept beside the input.
    Ticks(*form, 30);
    NextFile = QDir::current().absoluteFilePath("keys");
    form->Menu().RecordInput->trigger();
    ASSERT_TRUE(form->RecordingInput());
    // 12*3 = typed, computed; with a mouse press of the SPACE key too.
    for (const char* text : {"1", "2", "*", "3", "="}) {
        // For these characters Qt's key code equals the character's code: '1' is 0x31, the same as
        // Qt::Key_1.
        SendKey(form.get(), QEvent::KeyPress, QChar(text[0]).unicode(), {}, text);
        // The ticks after the press and after the release give the firmware's polling time to see
        // the key both down and up.
        Ticks(*form, 3);
        SendKey(form.get(), QEvent::KeyRelease, QChar(text[0]).unicode(), {}, text);
        Ticks(*form, 4);
    }
    Ticks(*form, 20);
    ASSERT_EQ(firmware::Text(), "          36"); // the device saw every key
    QTest::mousePress(form.get(), Qt::LeftButton, {}, KeyCentre(73));
    Ticks(*form, 3);
    QTest::mouseRelease(form.get(), Qt::LeftButton, {}, KeyCentre(73));
    form->SetSpeed(4); // the speed changes nothing of the machine's course
    Ticks(*form, 9);
    form->Menu().RecordInput->trigger();
    ASSERT_FALSE(form->RecordingInput());
    // Read straight after the recording stops, with no tick between; both replays have to arrive
    // at exactly these bytes.
    const std::vector<uint8_t> end = SaveMachineState();
    ASSERT_TRUE(QFile::exists("keys.pv27input"));
    ASSERT_TRUE(QFile::exists("keys.pv27input.pv27state"));

    // Runs the machine past the recorded end, so the replay has to go back to the recording's
    // starting state to match.
    Ticks(*form, 20);
    NextFile = QDir::current().absoluteFilePath("keys.pv27input");
    form->SetSpeed(1);
    form->Menu().ReplayInput->trigger();
    ASSERT_TRUE(form->Replaying());
    ClickKey(form.get(), Qt::Key_7, {}, "7"); // the user's keys do not reach a replay
    // One tick at a time, so that the loop ends with the tick that ends the replay; further ticks
    // would carry the machine beyond the compared state. The bound of 200 turns a replay that
    // never ends into a failure instead of a hang.
    for (int i = 0; i < 200 && form->Replaying(); ++i)
        Ticks(*form, 1);
    EXPECT_FALSE(form->Replaying());
    EXPECT_EQ(SaveMachineState(), end);
    EXPECT_TRUE(Warnings.isEmpty()) << Warnings.join("; ").toStdString();

    // pv27-run plays it to the same state without a window.
    const QString run = qEnvironmentVariable("PV27_BINARY_DIR") + "/tools/pv27-run/pv27-run";
    // By now the replay in the window has been checked; without the tool only the part below is
    // left out.
    if (!QFile::exists(run))
        GTEST_SKIP() << "no " << run.toStdString();
    QProcess process;
    // The names are relative: the process inherits the test's current folder, where the recording
    // was written.
    process.start(run, {"--replay", "keys.pv27input", "--save-state", "replayed.pv27state"});
    ASSERT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    // Takes the window's machine away from the end state, so the equality below can come only from
    // the file that was loaded.
    Ticks(*form, 5);
    const StateCheck loaded = LoadStateFile("replayed.pv27state", false);
    ASSERT_TRUE(loaded.Ok()) << loaded.Message << process.readAllStandardError().toStdString();
    EXPECT_EQ(SaveMachineState(), end);
}

TEST_F(WindowMenu, TabHeldRunsUnlimitedAndPressesNoKey)
{
    auto form = ShowForm();
    Ticks(*form, 2);
    // The ROM counts in R0, so the difference tells how far the ticks ran. Taken as 16 bits it
    // stays right when R0 wraps: from 65530 to 4 gives 10.
    const auto counted = [&](int ticks) {
        const uint16_t before = R0.Word();
        Ticks(*form, ticks);
        return uint16_t(R0.Word() - before);
    };
    const uint16_t normal = counted(3);
    SendKey(form.get(), QEvent::KeyPress, Qt::Key_Tab, {}, "\t");
    EXPECT_EQ(KeyIndex2, 0);
    EXPECT_TRUE(form->Badges().contains("FAST"));
    const uint16_t fast = counted(3);
    // A loose bound on purpose: how far an unlimited tick gets depends on the PC, but it has to be
    // clearly more than normal speed.
    EXPECT_GT(fast, 2 * normal);
    SendKey(form.get(), QEvent::KeyRelease, Qt::Key_Tab, {}, "\t");
    EXPECT_TRUE(form->Badges().isEmpty());
    EXPECT_EQ(form->Choices.Speed, 1); // nothing remembered of it
    // Ticks need not end at the same point of the counting loop, so equal stretches may differ
    // slightly in their count.
    EXPECT_LE(std::abs(int(counted(3)) - int(normal)), 2);
}

TEST_F(WindowMenu, AboutNamesVersionLicenceQtAndTheRunFolder)
{
    auto form = ShowForm();
    form->Menu().About->trigger();
    // Stops the test if there was no message, as the loop below reads Informed[0].
    ASSERT_EQ(Informed.size(), 1);
    // The text is HTML, so the run folder is looked for in its escaped form: an & in the path
    // appears as &amp;. qVersion() gives the version of Qt that is running, not the one compiled
    // against.
    for (const QString& part : {QStringLiteral("version " PV27_TEST_VERSION), QStringLiteral("MIT"),
                                QString::fromLatin1(qVersion()), QDir::currentPath().toHtmlEscaped(),
                                QStringLiteral("README.md"), QStringLiteral("docs/")})
        EXPECT_TRUE(Informed[0].contains(part)) << part.toStdString();
}

TEST(InputRecord, TextRoundTripsAndBadTextIsRefused)
{
    InputRecord record;
    record.Frames = {{0, 0, 0, 0, false}, {12, 16, 0, 1, false}, {40, 0, 75, 0, true}};
    record.EndSlice = 90;
    InputRecord back;
    // An empty string means success; otherwise the result is the error's text.
    ASSERT_EQ(ParseInputRecord(InputRecordText(record), back), "");
    EXPECT_EQ(back.Frames, record.Frames);
    EXPECT_EQ(back.EndSlice, 90);
    // In order: nothing at all, a wrong first line, no end line, slices running backwards (5, then
    // 3), a value of 999 out of range, four numbers where five belong, a frame after the end line,
    // and an end at 3 before the frame at 9.
    for (const char* bad : {"", "hello\n", "pv27-input 1\n0 0 0 0 0\n", "pv27-input 1\n5 0 0 0 0\n3 0 0 0 0\nend 9\n",
                            "pv27-input 1\n0 999 0 0 0\nend 1\n", "pv27-input 1\n0 0 0 0\nend 1\n",
                            "pv27-input 1\nend 5\n0 0 0 0 0\n", "pv27-input 1\n9 0 0 0 0\nend 3\n"})
        EXPECT_NE(ParseInputRecord(bad, back), "") << bad;
}

} // namespace
