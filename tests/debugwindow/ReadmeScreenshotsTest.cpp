// Not run by default: make screenshots runs it to take the README's pictures from the program's
// real windows, with the build's firmware and pictures: the device showing the demo firmware's
// greeting (pv27.png); the debug window as F3 opens it on the running firmware, with the
// firmware's names from rom.sym, PC's line and a breakpoint's line further down the listing
// (pv27-debugger.png); and the debug window once the firmware has stopped its clock, the register
// pane scrolled down to the processor's state (pv27-debugger-state.png). They are written into
// the folder named by PV27_SCREENSHOT_DIR (docs/). The window's title is the desktop's to draw,
// so it is in none of them.
#include "TrackShift.h"

#include "core/Def.h"
#include "debugger/ProcessorState.h"
#include "debugwindow/DebugForm.h"
#include "frontpanel/Main.h"
#include "host/VirtualKeys.h"
#include "host/Warning.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

TEST(ReadmeScreenshots, DISABLED_DeviceAndDebugger)
{
    const QString built = qEnvironmentVariable("PV27_BINARY_DIR") + "/assets/";
    const QString output = qEnvironmentVariable("PV27_SCREENSHOT_DIR");
    ASSERT_FALSE(output.isEmpty()) << "PV27_SCREENSHOT_DIR names no folder";
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    for (const char* name : {"rom.bin", "rom.sym", "face.bmp", "digits.bmp"})
        ASSERT_TRUE(QFile::copy(built + name, folder.filePath(name))) << "no " << name << " in " << built.toStdString();
    const QString previousFolder = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(folder.path()));
    QStringList warnings;
    SetWarningFunction([&warnings](const QString& text) { warnings << text; });

    {
        // As the program's entry builds them.
        TMainForm mainForm;
        mainForm.show();
        TDebugForm debugForm;
        mainForm.ShowDebugWindow = [&debugForm] { debugForm.ShowWindow(); };
        QTest::qWait(1500);
        EXPECT_TRUE(warnings.isEmpty()) << warnings.join("; ").toStdString();
        EXPECT_TRUE(mainForm.grab().save(output + "/pv27.png"));

        mainForm.FormKeyDown(VirtualKey::F3, false);
        mainForm.FormKeyUp(VirtualKey::F3);
        QTest::qWait(300);
        ASSERT_TRUE(debugForm.isVisible());
        ASSERT_NO_FATAL_FAILURE(StepIntoTrackShift(debugForm));
        debugForm.BpEdit->setCursorPosition(0);
        QTest::qWait(100);
        EXPECT_TRUE(debugForm.grab().save(output + "/pv27-debugger.png"));

        // Run on until the firmware stops its clock while nobody types (about four seconds).
        debugForm.hide();
        ASSERT_TRUE(QTest::qWaitFor([] { return CurrentProcessorState() == ProcessorState::ClockStopped; }, 20000));
        mainForm.FormKeyDown(VirtualKey::F3, false);
        mainForm.FormKeyUp(VirtualKey::F3);
        QTest::qWait(300);
        ASSERT_TRUE(debugForm.isVisible());
        debugForm.RegScrollBar->setValue(debugForm.RegScrollBar->maximum());
        QTest::qWait(100);
        EXPECT_TRUE(debugForm.grab().save(output + "/pv27-debugger-state.png"));
        debugForm.hide();
        mainForm.close();
    }
    SetWarningFunction({});
    QDir::setCurrent(previousFolder);
}

} // namespace
