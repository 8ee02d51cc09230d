// The main window: start-up, the show sequence, painting, the timers and both ways of closing.
#include "WorkFolder.h"

#include "frontpanel/Main.h"
#include "frontpanel/PictureFiles.h"
#include "keypad/KeyAreas.h"
#include "host/TerminationSignals.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QWindow>
#include <csignal>
#include <memory>

namespace {

constexpr uint16_t BranchToItself = 0x01FF; // BR .
constexpr uint16_t LoopAddress = 0x0200;

class MainWindow : public WorkFolder {
protected:
    // face.bmp and digits.bmp as they come with the program, and a ROM whose reset vector starts
    // a loop at 0x0200 (0x0100..0x0107 are the keyboard port and the control register).
    void WriteDeviceFiles()
    {
        WriteFile("face.bmp", BitmapBytes(PlacePicture(FaceWidth, FaceHeight)));
        WriteFile("digits.bmp", BitmapBytes(PlacePicture(GlyphSheetWidth, GlyphSheetHeight)));
        QByteArray rom(LoopAddress + 2, 0);
        rom[0] = char(LoopAddress & 0xFF), rom[1] = char(LoopAddress >> 8);
        rom[2] = char(0xE0), rom[3] = 0x00; // PSW 0x00E0
        rom[LoopAddress] = char(BranchToItself & 0xFF), rom[LoopAddress + 1] = char(BranchToItself >> 8);
        WriteFile("rom.bin", rom);
    }

    // A picture as the build drew it, which the program also has built in.
    static QImage BuiltPicture(const QString& name)
    {
        const QImage image(qEnvironmentVariable("PV27_BINARY_DIR") + "/assets/" + name);
        EXPECT_FALSE(image.isNull()) << name.toStdString();
        EXPECT_EQ(QImage(":/pv27/" + name).convertToFormat(QImage::Format_RGB32), image.convertToFormat(QImage::Format_RGB32));
        return image.convertToFormat(QImage::Format_RGB32);
    }

    std::unique_ptr<TMainForm> ShowForm()
    {
        auto form = std::make_unique<TMainForm>();
        form->EndProgram = [this] { ++EndProgramCalls; };
        form->show();
        return form;
    }

    int EndProgramCalls = 0;
};

} // namespace

TEST_F(MainWindow, WindowIsTheBorderlessFace)
{
    WriteDeviceFiles();
    auto form = ShowForm();
    EXPECT_TRUE(Warnings.isEmpty()) << Warnings.join("; ").toStdString();
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->windowTitle(), "PV27");
    EXPECT_TRUE(form->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(form->size(), QSize(745, 700));
    EXPECT_EQ(form->minimumSize(), form->maximumSize());
}

TEST_F(MainWindow, CreationSizesTheRamFromTheSettings)
{
    for (const auto& [value, top] : {std::pair{"2048", 0x27FF}, {"49152", 0xDFFF}, {"5000", 0x338F}}) {
        WriteFile("pv27.ini", QByteArray("[Settings]\nRamSize=") + value + "\n");
        TMainForm form;
        EXPECT_EQ(RamTop, top) << "RamSize=" << value;
        EXPECT_EQ(RamTop, RomEnd + RamSize - 1);
    }
}

TEST_F(MainWindow, MissingRomGivesOneWarningAndTheProgramStarts)
{
    WriteDeviceFiles();
    QFile::remove("rom.bin");
    auto form = ShowForm();
    EXPECT_EQ(Warnings, QStringList{"Failed to load the file rom.bin"});
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(form->RunTimer.Enabled());
    EXPECT_TRUE(form->RefreshTimer.isActive());
}

TEST_F(MainWindow, ShowSequenceResetsTheEmulator)
{
    WriteDeviceFiles();
    KeyIndex1 = 5;
    KeyIndex2 = 7;
    EmulationPaused = true;
    SkipTicks = 9;
    TraceCount = 3;
    BreakAddress = LoopAddress;
    std::memset(DisplayRam, 0x55, DisplayRamSize);
    auto form = ShowForm();

    EXPECT_EQ(KeyIndex1, 0);
    EXPECT_EQ(KeyIndex2, 0);
    EXPECT_FALSE(EmulationPaused);
    EXPECT_EQ(SkipTicks, 0);
    EXPECT_EQ(TraceCount, -1);
    EXPECT_EQ(BreakAddress, -1);
    for (int n = 0; n < 96; ++n)
        ASSERT_EQ(DisplayRam[n], 0) << n;
    EXPECT_EQ(DisplayRam[0x60], 0x55); // the cursor control byte is left to the firmware
    EXPECT_EQ(PC.Word(), LoopAddress);
    EXPECT_EQ(PSW, 0x00E0);

    const FacePictures& p = form->Pictures;
    const QImage face = PlacePicture(FaceWidth, FaceHeight);
    EXPECT_EQ(p.LcdBackground, face.pixel(68, 108));
    EXPECT_EQ(p.FaceBuffer.size(), QSize(FaceWidth, FaceHeight)); // the file's own size
    EXPECT_EQ(p.GlyphSheet, PlacePicture(GlyphSheetWidth, GlyphSheetHeight));
    EXPECT_EQ(p.IndicatorStrip, face.copy(LcdX, LcdY, LcdWidth, IndicatorStripHeight));
    EXPECT_EQ(p.WatchBuffer, face.copy(WatchX, WatchY, WatchWidth, WatchHeight));
    QImage blankLcd(LcdWidth, LcdHeight, QImage::Format_RGB32);
    blankLcd.fill(p.LcdBackground);
    EXPECT_EQ(p.LcdBuffer, blankLcd);

    EXPECT_TRUE(form->RunTimer.Enabled());
    EXPECT_EQ(form->RunTimer.Interval, 10);
    EXPECT_EQ(form->RefreshTimer.interval(), 32);
    EXPECT_TRUE(form->RefreshTimer.isActive());
    EXPECT_EQ(form->CursorTimer.interval(), 400);
    EXPECT_TRUE(form->CursorTimer.isActive());
    EXPECT_EQ(form->WatchTimer.interval(), 167);
}

TEST_F(MainWindow, WatchTimerRunsOnlyForTheWatchModes)
{
    WriteDeviceFiles();
    for (const auto& [mode, runs] : {std::pair{0, true}, {1, true}, {2, true}, {3, false}, {5, false}, {-1, false}}) {
        WriteFile("pv27.ini", "[Settings]\nWatchMode=" + QByteArray::number(mode) + "\n");
        auto form = ShowForm();
        EXPECT_EQ(form->WatchTimer.isActive(), runs) << "WatchMode " << mode;
    }
}

TEST_F(MainWindow, UnreadablePicturesWarnAndTheWindowStillShows)
{
    const QByteArray whole = BitmapBytes(PlacePicture(FaceWidth, FaceHeight));
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"garbage", [] { WriteFile("face.bmp", Pattern(20000, 1)); }},
        {"truncated", [&] { WriteFile("face.bmp", whole.left(whole.size() / 2)); }},
        {"folder", [] { QDir().mkdir("face.bmp"); }},
        {"missing", [] {}},
    };
    for (const auto& [name, makeFace] : cases) {
        QDir().rmdir("face.bmp");
        QFile::remove("face.bmp");
        WriteDeviceFiles();
        QFile::remove("face.bmp");
        makeFace();
        Warnings.clear();
        auto form = ShowForm();
        EXPECT_EQ(Warnings, QStringList{"Failed to load the file face.bmp"}) << name;
        EXPECT_TRUE(form->isVisible()) << name;
        EXPECT_TRUE(form->RunTimer.Enabled()) << name;
        EXPECT_EQ(PC.Word(), LoopAddress) << name; // the processor was reset
        // The program's own face stands in, so the device and its OFF key are drawn.
        const QImage face = BuiltPicture("face.bmp");
        EXPECT_EQ(form->Pictures.FaceBuffer.copy(0, 0, FaceWidth, FaceHeight), face.copy(0, 0, FaceWidth, FaceHeight))
            << name;
        EXPECT_EQ(form->Pictures.LcdBackground, face.pixel(68, 108)) << name;
        EXPECT_EQ(form->Pictures.IndicatorStrip, face.copy(LcdX, LcdY, LcdWidth, IndicatorStripHeight)) << name;
    }
}

TEST_F(MainWindow, GarbageDigitsWarnAndTakeTheBuiltInSheet)
{
    WriteDeviceFiles();
    WriteFile("digits.bmp", Pattern(3000, 2));
    auto form = ShowForm();
    EXPECT_EQ(Warnings, QStringList{"Failed to load the file digits.bmp"});
    EXPECT_EQ(form->Pictures.GlyphSheet, BuiltPicture("digits.bmp"));
    EXPECT_EQ(form->Pictures.LcdBackground, PlacePicture(FaceWidth, FaceHeight).pixel(68, 108));
}

// Started where none of its files are (./build/Pv27 from the project's root): every warning is
// given, then the window shows the device as the build drew it, never a blank window.
TEST_F(MainWindow, FolderWithoutItsFilesShowsTheBuiltInDevice)
{
    auto form = ShowForm();
    EXPECT_EQ(Warnings, (QStringList{"Failed to load the file rom.bin", "Failed to load the file digits.bmp",
                                     "Failed to load the file face.bmp"}));
    const QImage face = BuiltPicture("face.bmp");
    EXPECT_EQ(form->Pictures.FaceBuffer.copy(0, 0, FaceWidth, FaceHeight), face.copy(0, 0, FaceWidth, FaceHeight));
    EXPECT_EQ(form->Pictures.GlyphSheet, BuiltPicture("digits.bmp"));
    // The OFF key is drawn: not one colour all over.
    const KeyRectangle off = KeyRectangleOf(CloseKey);
    const QImage key = form->grab(QRect(off.X, off.Y, off.Width, off.Height)).toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_NE(key, face.copy(0, 0, 1, 1).scaled(key.size()));
    EXPECT_EQ(key, face.copy(off.X, off.Y, off.Width, off.Height));
    // The firmware stays a ROM of zeros, as with any missing rom.bin.
    for (uint32_t address = 0; address < RomEnd; ++address)
        ASSERT_EQ(Memory[address], 0) << address;
}

TEST_F(MainWindow, PaintShowsTheFaceWithTheLcdAndTheWatch)
{
    WriteDeviceFiles();
    auto form = ShowForm();
    FacePictures& p = form->Pictures;
    p.LcdBuffer.setPixel(0, 0, qRgb(1, 2, 3));
    p.LcdBuffer.setPixel(LcdWidth - 1, LcdHeight - 1, qRgb(4, 5, 6));
    p.WatchBuffer.setPixel(WatchWidth - 1, 0, qRgb(7, 8, 9));
    const QImage shown = form->grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shown.size(), QSize(FaceWidth, FaceHeight));
    const QImage face = PlacePicture(FaceWidth, FaceHeight);
    EXPECT_EQ(shown.pixel(0, 0), face.pixel(0, 0));
    EXPECT_EQ(shown.pixel(744, 699), face.pixel(744, 699));
    EXPECT_EQ(shown.pixel(LcdX - 1, LcdY), face.pixel(LcdX - 1, LcdY));
    EXPECT_EQ(shown.pixel(LcdX, LcdY), qRgb(1, 2, 3));
    EXPECT_EQ(shown.pixel(LcdX + LcdWidth - 1, LcdY + LcdHeight - 1), qRgb(4, 5, 6));
    EXPECT_EQ(shown.pixel(LcdX + 1, LcdY + 1), p.LcdBackground);
    EXPECT_EQ(shown.pixel(WatchX + WatchWidth - 1, WatchY), qRgb(7, 8, 9));
    EXPECT_EQ(shown.pixel(WatchX, WatchY), face.pixel(WatchX, WatchY));
    // FaceBuffer keeps the whole current picture of the device.
    EXPECT_EQ(p.FaceBuffer.pixel(LcdX, LcdY), qRgb(1, 2, 3));
}

TEST_F(MainWindow, RunTimerRunsTheProcessorAndCallsTheDebugWindow)
{
    WriteDeviceFiles();
    auto form = ShowForm();
    int debugWindowCalls = 0;
    form->ShowDebugWindow = [&] {
        ++debugWindowCalls;
        EmulationPaused = true;
        BreakAddress = -1;
    };
    BreakAddress = LoopAddress; // the loop's own address: reached at the first step
    ASSERT_TRUE(WaitUntil([&] { return debugWindowCalls > 0; }));
    EXPECT_EQ(debugWindowCalls, 1);
}

TEST_F(MainWindow, F3ShowsTheDebugWindow)
{
    WriteDeviceFiles();
    auto form = ShowForm();
    int debugWindowCalls = 0;
    form->ShowDebugWindow = [&] { ++debugWindowCalls; };
    QTest::keyClick(form.get(), Qt::Key_F3);
    EXPECT_EQ(debugWindowCalls, 1);
    QTest::keyClick(form.get(), Qt::Key_F3, Qt::ControlModifier);
    EXPECT_EQ(debugWindowCalls, 2);
    QTest::keyClick(form.get(), Qt::Key_F4);
    EXPECT_EQ(debugWindowCalls, 2);
}

TEST_F(MainWindow, BothClosePathsTakeTheSameCloseSequence)
{
    const std::pair<const char*, std::function<void(TMainForm&)>> paths[] = {
        // The host's close command reaches the window through its platform window.
        {"close command", [](TMainForm& form) { form.windowHandle()->close(); }},
        // Releasing face key 77 closes the window as a program does.
        {"close key", [](TMainForm& form) { form.close(); }},
    };
    for (const auto& [name, closeWindow] : paths) {
        WriteDeviceFiles();
        WriteFile("pv27.ini", "[Settings]\nRamSize=4096\n");
        QFile::remove("ram.bin");
        EndProgramCalls = 0;
        auto form = ShowForm();
        std::memset(Memory + RomEnd, 0x3C, 4096);
        closeWindow(*form);
        EXPECT_FALSE(form->isVisible()) << name;
        EXPECT_TRUE(form->Closed()) << name;
        EXPECT_TRUE(EmulationPaused) << name;
        EXPECT_FALSE(form->RunTimer.Enabled()) << name;
        EXPECT_FALSE(form->RefreshTimer.isActive()) << name;
        EXPECT_FALSE(form->CursorTimer.isActive()) << name;
        EXPECT_FALSE(form->WatchTimer.isActive()) << name;
        EXPECT_EQ(ReadFile("ram.bin"), QByteArray(4096, 0x3C)) << name;
        EXPECT_TRUE(form->Pictures.FaceBuffer.isNull()) << name;
        EXPECT_EQ(EndProgramCalls, 1) << name;
        // A second close runs nothing again.
        std::memset(Memory + RomEnd, 0x11, 4096);
        form->close();
        EXPECT_EQ(ReadFile("ram.bin"), QByteArray(4096, 0x3C)) << name;
        EXPECT_EQ(EndProgramCalls, 1) << name;
    }
}

TEST_F(MainWindow, TerminationSignalTakesTheCloseSequence)
{
    WriteDeviceFiles();
    WriteFile("pv27.ini", "[Settings]\nRamSize=4096\n");
    auto form = ShowForm();
    std::memset(Memory + RomEnd, 0x5A, 4096);
    CatchTerminationSignals(); // again: an earlier signal left its default action behind
    CloseOnTerminationSignals([&form] { form->close(); });
    std::raise(SIGTERM);
    EXPECT_TRUE(WaitUntil([&] { return form->Closed(); }));
    EXPECT_EQ(ReadFile("ram.bin"), QByteArray(4096, 0x5A));
}

// Signals one after another, and one more while the close runs: the close runs once, the RAM is
// saved, and none of them ends the program before that.
TEST_F(MainWindow, FurtherSignalsNeverCutTheCloseShort)
{
    WriteDeviceFiles();
    WriteFile("pv27.ini", "[Settings]\nRamSize=4096\n");
    auto form = ShowForm();
    std::memset(Memory + RomEnd, 0x6B, 4096);
    CatchTerminationSignals();
    int closes = 0;
    CloseOnTerminationSignals([&] {
        ++closes;
        std::raise(SIGINT);
        form->close();
    });
    std::raise(SIGTERM);
    std::raise(SIGHUP);
    std::raise(SIGTERM);
    EXPECT_TRUE(WaitUntil([&] { return form->Closed(); }));
    QTest::qWait(50);
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(EndProgramCalls, 1);
    EXPECT_EQ(ReadFile("ram.bin"), QByteArray(4096, 0x6B));
    CloseOnTerminationSignals({});
}

// Start-up warnings are real boxes with their own event loop: a signal that comes while one waits
// closes it, start-up goes on, and the window takes its close sequence as soon as it exists.
TEST_F(MainWindow, TerminationSignalDuringAStartUpWarningClosesTheBoxThenTheWindow)
{
    WriteDeviceFiles();
    QFile::remove("rom.bin"); // its warning opens a box while the window is being created
    WriteFile("pv27.ini", "[Settings]\nRamSize=4096\n");
    SetWarningFunction({});
    CatchTerminationSignals();
    bool boxOpen = false;
    QTimer::singleShot(0, [&] {
        boxOpen = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()) != nullptr;
        std::raise(SIGTERM);
    });
    bool boxLeftOpen = false; // should the box stay, it is closed here so that the test ends
    QTimer safeguard;
    safeguard.setSingleShot(true);
    QObject::connect(&safeguard, &QTimer::timeout, [&] {
        if (QWidget* box = QApplication::activeModalWidget()) {
            boxLeftOpen = true;
            box->close();
        }
    });
    safeguard.start(5000);
    auto form = ShowForm();
    safeguard.stop();
    EXPECT_TRUE(boxOpen);
    EXPECT_FALSE(boxLeftOpen);
    ASSERT_TRUE(form->isVisible());
    std::memset(Memory + RomEnd, 0x5A, 4096);
    CloseOnTerminationSignals([&form] { form->close(); });
    EXPECT_TRUE(WaitUntil([&] { return form->Closed(); }));
    EXPECT_EQ(EndProgramCalls, 1);
    EXPECT_EQ(ReadFile("ram.bin"), QByteArray(4096, 0x5A));
    EXPECT_TRUE(TerminationRequested()); // later warnings go to standard error, not into a box
    CloseOnTerminationSignals({});
}

// nohup starts the program with SIGHUP ignored: the user asked for it to outlive the terminal.
TEST_F(MainWindow, SignalIgnoredAtStartStaysIgnored)
{
    struct sigaction previous {};
    sigaction(SIGHUP, nullptr, &previous);
    std::signal(SIGHUP, SIG_IGN);
    CatchTerminationSignals();
    bool closeCalled = false;
    CloseOnTerminationSignals([&] { closeCalled = true; });
    std::raise(SIGHUP);
    QTest::qWait(50);
    EXPECT_FALSE(closeCalled);
    struct sigaction now {};
    sigaction(SIGHUP, nullptr, &now);
    EXPECT_EQ(now.sa_handler, SIG_IGN);
    sigaction(SIGTERM, nullptr, &now);
    EXPECT_NE(now.sa_handler, SIG_DFL); // the others are caught as before
    CloseOnTerminationSignals({});
    sigaction(SIGHUP, &previous, nullptr);
}

TEST_F(MainWindow, ClosingWhileTheDebugWindowIsOpenSavesTheRam)
{
    WriteDeviceFiles();
    auto form = ShowForm();
    QWidget debugWindow;
    form->ShowDebugWindow = [&] {
        debugWindow.show();
        EmulationPaused = true;
    };
    QTest::keyClick(form.get(), Qt::Key_F3);
    ASSERT_TRUE(debugWindow.isVisible());
    Memory[RomEnd] = 0x42;
    form->close();
    EXPECT_EQ(EndProgramCalls, 1);
    const QByteArray ram = ReadFile("ram.bin");
    ASSERT_EQ(ram.size(), 2048);
    EXPECT_EQ(ram[0], 0x42);
}

TEST_F(MainWindow, LongerRamImageKeepsItsTailAtClose)
{
    WriteDeviceFiles();
    WriteFile("ram.bin", Pattern(6000, 3));
    auto form = ShowForm();
    Memory[RomEnd] = char(0xA5);
    form->close();
    QByteArray expected = Pattern(6000, 3);
    expected[0] = char(0xA5);
    EXPECT_EQ(ReadFile("ram.bin"), expected);
}

// The file is left alone, and the user is told at close that this session's RAM is not saved.
TEST_F(MainWindow, UnreadableRamImageIsLeftUntouchedAtClose)
{
    WriteDeviceFiles();
    const QByteArray old = Pattern(2048, 4);
    WriteFile("ram.bin", old);
    ASSERT_TRUE(QFile::setPermissions("ram.bin", {}));
    ASSERT_TRUE(QFile::setPermissions(Folder.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                         QFile::ReadOther | QFile::ExeOther));
    std::unique_ptr<TMainForm> form;
    if (!WithoutPrivileges([&] { form = std::make_unique<TMainForm>(); }))
        GTEST_SKIP() << "cannot give up the superuser's rights here";
    form->show();
    EXPECT_EQ(Warnings, QStringList{"Failed to load the file ram.bin"});
    EXPECT_EQ(form->RamImage, RamImageState::Unreadable);
    Memory[RomEnd] = 0x99; // the program ran on a RAM that never held the file's content
    form->close();
    ASSERT_TRUE(QFile::setPermissions("ram.bin", QFile::ReadOwner | QFile::WriteOwner));
    EXPECT_EQ(ReadFile("ram.bin"), old);
    ASSERT_EQ(Warnings.size(), 2);
    EXPECT_EQ(Warnings[0], "Failed to load the file ram.bin");
    EXPECT_TRUE(Warnings[1].startsWith("Failed to save the file ram.bin\n")) << Warnings[1].toStdString();
}

TEST_F(MainWindow, PressOnNoKeyLetsTheWindowFollowThePointer)
{
    WriteDeviceFiles();
    auto form = ShowForm();
    const QPoint start = form->pos();
    QTest::mousePress(form.get(), Qt::LeftButton, {}, QPoint(700, 20));
    // The system move is refused without a window manager (as offscreen is).
    EXPECT_FALSE(form->StartWindowDrag());
    EXPECT_TRUE(form->FollowingPointer());
    QTest::mouseMove(form.get(), QPoint(730, 40));
    EXPECT_EQ(form->pos(), start + QPoint(30, 20));
    QTest::mouseRelease(form.get(), Qt::LeftButton, {}, form->mapFromGlobal(QCursor::pos()));
    EXPECT_FALSE(form->FollowingPointer());
    const QPoint after = form->pos();
    QTest::mouseMove(form.get(), QPoint(100, 100));
    EXPECT_EQ(form->pos(), after);
}

TEST_F(MainWindow, ClosedDuringAPictureWarningStartsNothing)
{
    WriteDeviceFiles();
    QFile::remove("face.bmp");
    TMainForm form;
    form.EndProgram = [this] { ++EndProgramCalls; };
    // The user closes the window while the warning box for face.bmp is open.
    SetWarningFunction([&](const QString&) { form.close(); });
    form.show();
    EXPECT_TRUE(form.Closed());
    EXPECT_FALSE(form.RunTimer.Enabled());
    EXPECT_FALSE(form.RefreshTimer.isActive());
    EXPECT_FALSE(form.CursorTimer.isActive());
    EXPECT_FALSE(form.WatchTimer.isActive());
    EXPECT_EQ(EndProgramCalls, 1);
    EXPECT_EQ(ReadFile("ram.bin").size(), 2048);
}
