// The folder the emulator runs in. Every file of the device is a name relative to the current
// folder, so the program's entry picks that folder before anything is read:
// - the folder named on the command line;
// - else the current folder, when it holds a "rom.bin" (a clone's run/, a folder of one's own);
// - else, for an installed emulator (a share/pv27 beside its bin/ holding a "rom.bin"), the user's
//   own folder $XDG_DATA_HOME/pv27 (by default ~/.local/share/pv27), created at the first start
//   and given each installed default file it lacks; a file already there is never replaced;
// - else the current folder, as a program run from its build does.
#pragma once

#include <QString>
#include <QStringList>

// The files an installed emulator provides for the user's folder; absent ones are skipped.
inline constexpr const char* DefaultFileNames[] = {"rom.bin", "face.bmp", "digits.bmp", "pv27.ini", "rom.sym"};

// What the command line asks for: pv27 [--dap-port PORT] [FOLDER], pv27 --help, pv27 --version.
struct CommandLine {
    QString Folder;    // empty: none named
    bool Exit = false; // the program ends at once with Status (help, version or a bad command line)
    int Status = 0;
    QString Message;  // for standard output (Status 0) or standard error
    int DapPort = -1; // the editors' debug port asked for, -1 for none
};
CommandLine ReadCommandLine(const QStringList& arguments, const QString& version);

// $XDG_DATA_HOME/pv27 when XDG_DATA_HOME is an absolute path, else $HOME/.local/share/pv27; empty
// when neither gives an absolute path.
QString UserRunFolder(const QString& xdgDataHome, const QString& home);

// The installed default files for a program in programFolder (.../bin): ../share/pv27 when it holds
// a "rom.bin", else empty (not installed).
QString InstalledDefaultsFolder(const QString& programFolder);

// clang-format off
enum class RunFolderKind { Named, Current, User };
// clang-format on
struct RunFolderChoice {
    RunFolderKind Kind;
    QString Folder;
};
RunFolderChoice ChooseRunFolder(const QString& namedFolder, const QString& currentFolder,
                                const QString& defaultsFolder, const QString& userFolder);

// Creates folder when needed and copies into it each of DefaultFileNames that defaultsFolder has
// and folder lacks; a copy appears whole or not at all. Returns one message per failure.
QStringList FillRunFolder(const QString& folder, const QString& defaultsFolder);

// The program's entry calls this once the application exists: chooses the folder as above for a
// program in programFolder, fills the user's folder and makes the chosen folder current. A named
// folder that cannot be entered gives a message and false. Trouble with the user's folder is shown
// as a warning; the program then goes on in the current folder (whose missing files get their own
// warnings later).
bool EnterRunFolder(const QString& namedFolder, const QString& programFolder, QString& message);
