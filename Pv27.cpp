// The program's entry: the application, the main window (the device) and the debug window.
#include "dapport/DapPort.h"
#include "dapport/DebugPortItem.h"
#include "debugger/DebugSession.h"
#include "debugwindow/DebugForm.h"
#include "frontpanel/Main.h"
#include "frontpanel/MainMenu.h"
#include "frontpanel/ScreenFit.h"
#include "session/RunFolder.h"
#include "host/TerminationSignals.h"
#include "host/Warning.h"

#include <QApplication>
#include <cstdio>

#ifndef PV27_VERSION
#define PV27_VERSION "unknown"
#endif

int main(int argc, char** argv)
{
    // Only the folder to run in, --help and --version: read before the application exists, so that
    // they work without a display. Qt's own arguments are not read.
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const CommandLine commandLine = ReadCommandLine(arguments, QStringLiteral(PV27_VERSION));
    if (commandLine.Exit) {
        std::fputs(qPrintable(commandLine.Message), commandLine.Status == 0 ? stdout : stderr);
        return commandLine.Status;
    }

    int argumentCount = 1;
    QApplication application(argumentCount, argv);
    QApplication::setApplicationName(QStringLiteral("pv27"));
    QApplication::setApplicationDisplayName(QStringLiteral("Velmora PV-27 Emulator"));
    // Desktops match the windows to the installed desktop entry, and so to its icon, by this name.
    QGuiApplication::setDesktopFileName(QStringLiteral("pv27"));
    // Closing the main window ends the program even while the debug window is visible.
    application.setQuitOnLastWindowClosed(false);
    // Caught before the first warning box can open: a signal while one waits closes it, and the
    // window then closes as soon as it exists, saving ram.bin.
    CatchTerminationSignals();
    QString message;
    if (!EnterRunFolder(commandLine.Folder, QCoreApplication::applicationDirPath(), message)) {
        std::fputs(qPrintable(message), stderr);
        return 2;
    }

    TMainForm mainForm;
    // exit() rather than quit(): quit() would first ask every other window to close.
    mainForm.EndProgram = [] { QCoreApplication::exit(0); };
    // Shown as the last step of its creation: the pictures load, the processor resets and the
    // timers start before the debug window is created.
    mainForm.show();
    // Ctrl+C or a logout closes the device as its close key does, so its RAM is saved.
    CloseOnTerminationSignals([&mainForm] { mainForm.close(); });

    // The debugger's engine: the debug window drives it, and the run timer's slice runs through it
    // so that its breakpoints stop the firmware while the debug window is closed.
    DebugSession engine;
    // Created hidden; F3 and the run slice show it, which pauses emulation.
    TDebugForm debugForm(SettingsFilePath(), &engine);
    // The debug window comes back where the user last had it, on a screen that exists.
    if (const std::optional<QPoint> place = mainForm.Remembered.Place(QStringLiteral("Debug")))
        debugForm.move(KeepOnScreen(QRect(*place, debugForm.frameGeometry().size()), mainForm.ScreenAreas()));
    else // beside the device rather than over its display, where the screen has room
        debugForm.PlaceBeside(mainForm.frameGeometry());
    bool debugShown = false;
    mainForm.ShowDebugWindow = [&debugForm, &debugShown] {
        debugShown = true;
        debugForm.ShowWindow();
    };
    debugForm.OnOpen = [&mainForm] { mainForm.Autosave.SaveNow(); };
    mainForm.EndProgram = [&mainForm, &debugForm, &debugShown] {
        if (debugShown)
            mainForm.Remembered.RememberPlace(QStringLiteral("Debug"), debugForm.pos());
        QCoreApplication::exit(0);
    };

    mainForm.RunSliceWith = [&engine, &debugForm, &mainForm] {
        // Following every step costs the processor most of its speed: at unlimited speed with
        // nothing to stop at, it runs in long stretches and the call stack is not followed.
        engine.SetTracking(mainForm.RunSpeed() != 0 || !engine.Breakpoints().Empty() || !engine.Watchpoints().Empty());
        engine.RunSlice([&debugForm](const StopReason& reason) { debugForm.ShowAt(reason); });
    };

    // The port through which an editor's debugger drives the engine.
    DapPort dapPort(engine);
    mainForm.RunsElsewhere = [&dapPort] { return dapPort.Tick(); };
    const quint16 debugPort = commandLine.DapPort > 0 ? quint16(commandLine.DapPort) : DefaultDebugPort;
    if (commandLine.DapPort > 0)
        if (const QString error = dapPort.Listen(debugPort); !error.isEmpty())
            ShowWarning(error);
    AddDebugPortItem(mainForm.Menu().Menu, mainForm.Menu().KeyboardMap, dapPort, debugPort);

    return application.exec();
}
