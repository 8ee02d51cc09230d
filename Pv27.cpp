// The program's entry: the application, the main window (the device) and the debug window.
#include "debugwindow/DebugForm.h"
#include "frontpanel/Main.h"
#include "host/TerminationSignals.h"

#include <QApplication>

int main(int, char** argv)
{
    // The program reads no command-line arguments, not even Qt's own.
    int argumentCount = 1;
    QApplication application(argumentCount, argv);
    QApplication::setApplicationName(QStringLiteral("pv27"));
    QApplication::setApplicationDisplayName(QStringLiteral("Velmora PV-27 Emulator"));
    // Closing the main window ends the program even while the debug window is visible.
    application.setQuitOnLastWindowClosed(false);

    TMainForm mainForm;
    // exit() rather than quit(): quit() would first ask every other window to close.
    mainForm.EndProgram = [] { QCoreApplication::exit(0); };
    // Shown as the last step of its creation: the pictures load, the processor resets and the
    // timers start before the debug window is created.
    mainForm.show();
    // Ctrl+C or a logout closes the device as its close key does, so its RAM is saved.
    CloseOnTerminationSignals([&mainForm] { mainForm.close(); });

    // Created hidden; F3 and the run slice show it, which pauses emulation.
    TDebugForm debugForm;
    mainForm.ShowDebugWindow = [&debugForm] { debugForm.ShowWindow(); };

    return application.exec();
}
