/*
 * Turns the command line and the environment into the folder that relative file names resolve
 * against. ReadCommandLine only parses, giving either a request or an ending. EnterRunFolder
 * collects the environment, the current folder and the installed defaults, lets ChooseRunFolder
 * decide without changing anything, and then acts on the choice. Only the user's folder is created
 * and filled, and that comes before entering it, because it may not exist until then.
 */
#include "RunFolder.h"

#include "host/Warning.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>

namespace {

constexpr const char* Usage = "usage: pv27 [--dap-port PORT] [FOLDER]\n"
                              "Starts the emulator in FOLDER; without one, in the current folder when it\n"
                              "holds a rom.bin, else in $XDG_DATA_HOME/pv27 (~/.local/share/pv27).\n"
                              "--dap-port PORT lets an editor's debugger attach on 127.0.0.1:PORT.\n";

// A command line that ends the program at once with status and message.
CommandLine Ending(int status, const QString& message)
{
    CommandLine line;
    line.Exit = true;
    line.Status = status;
    line.Message = message;
    return line;
}

// isFile() follows links, so a link to a ROM counts, while a folder named rom.bin does not.
bool HoldsRom(const QString& folder)
{
    return QFileInfo(QDir(folder).filePath(QStringLiteral("rom.bin"))).isFile();
}

} // namespace

CommandLine ReadCommandLine(const QStringList& arguments, const QString& version)
{
    CommandLine line;
    // The first argument that ends the program decides: "--help --bogus" prints the usage with
    // status 0, "--bogus --help" gives status 2.
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument == QLatin1String("--dap-port") || argument.startsWith(QLatin1String("--dap-port="))) {
            // With '=' the value is all that follows the first one. Otherwise ++i consumes the
            // next argument, so the loop does not take it for a folder or an option. A missing
            // value stays empty and fails the number test below.
            const QString value = argument.contains(QLatin1Char('=')) ? argument.section(QLatin1Char('='), 1)
                                  : i + 1 < arguments.size()          ? arguments[++i]
                                                                      : QString();
            bool number = false;
            const uint port = value.toUInt(&number);
            // toUInt fails on empty text, on "-1" and on "80x"; the range test then drops 0 and
            // 65536.
            if (!number || port < 1 || port > 65535)
                return Ending(2, QStringLiteral("pv27: --dap-port needs a port 1..65535\n") + Usage);
            line.DapPort = int(port);
            continue;
        }
        if (argument == QLatin1String("--help") || argument == QLatin1String("-h"))
            return Ending(0, QString::fromLatin1(Usage));
        if (argument == QLatin1String("--version"))
            return Ending(0, QStringLiteral("pv27 ") + version + QLatin1Char('\n'));
        // The known options were matched above, so a folder whose name starts with a dash has to
        // be given as ./-name.
        if (argument.startsWith(QLatin1Char('-')))
            return Ending(2, QStringLiteral("pv27: unknown option '") + argument + "'\n" + Usage);
        // An empty argument is refused because an empty Folder already means that none was named.
        if (!line.Folder.isEmpty() || argument.isEmpty())
            return Ending(2, QString::fromLatin1(Usage));
        line.Folder = argument;
    }
    return line;
}

// An unset variable arrives as an empty string, which is not an absolute path, so it falls through
// just as a relative one does.
QString UserRunFolder(const QString& xdgDataHome, const QString& home)
{
    // A relative XDG_DATA_HOME is to be ignored, as if it were not set.
    if (QDir::isAbsolutePath(xdgDataHome))
        return QDir::cleanPath(xdgDataHome + QStringLiteral("/pv27"));
    if (QDir::isAbsolutePath(home))
        return QDir::cleanPath(home + QStringLiteral("/.local/share/pv27"));
    return {};
}

QString InstalledDefaultsFolder(const QString& programFolder)
{
    // cleanPath works on the text alone: /usr/bin gives /usr/share/pv27, whether or not bin is a
    // link.
    const QString folder = QDir::cleanPath(programFolder + QStringLiteral("/../share/pv27"));
    return HoldsRom(folder) ? folder : QString();
}

RunFolderChoice ChooseRunFolder(const QString& namedFolder, const QString& currentFolder,
                                const QString& defaultsFolder, const QString& userFolder)
{
    if (!namedFolder.isEmpty())
        return {RunFolderKind::Named, namedFolder};
    if (HoldsRom(currentFolder) || defaultsFolder.isEmpty() || userFolder.isEmpty())
        return {RunFolderKind::Current, currentFolder};
    return {RunFolderKind::User, userFolder};
}

QStringList FillRunFolder(const QString& folder, const QString& defaultsFolder)
{
    // mkpath also succeeds when the folder is already there, so later starts pass here too.
    if (!QDir().mkpath(folder))
        return {QStringLiteral("Failed to create the folder ") + folder};
    QStringList failures;
    const QDir target(folder);
    const QDir defaults(defaultsFolder);
    // A failed file is noted and the others are still tried. QFile::copy takes over the source's
    // permissions, which may be read-only for an installed file, so each new copy is then made
    // writable for its owner.
    for (const char* name : DefaultFileNames) {
        const QString source = defaults.filePath(QString::fromLatin1(name));
        const QString destination = target.filePath(QString::fromLatin1(name));
        // exists() follows links: a dangling link is the user's too, and stays.
        if (!QFileInfo(source).isFile() || QFileInfo::exists(destination) || QFileInfo(destination).isSymLink())
            continue;
        // QFile::copy writes a temporary file beside the destination and renames it when complete.
        if (!QFile::copy(source, destination))
            failures << QStringLiteral("Failed to save the file ") + destination;
        else
            QFile::setPermissions(destination, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                                   QFile::ReadOther);
    }
    return failures;
}

bool EnterRunFolder(const QString& namedFolder, const QString& programFolder, QString& message)
{
    const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const QString defaults = InstalledDefaultsFolder(programFolder);
    const RunFolderChoice choice =
        ChooseRunFolder(namedFolder, QDir::currentPath(), defaults,
                        UserRunFolder(environment.value(QStringLiteral("XDG_DATA_HOME")),
                                      environment.value(QStringLiteral("HOME"))));
    if (choice.Kind == RunFolderKind::Named) {
        if (QFileInfo(choice.Folder).isDir() && QDir::setCurrent(choice.Folder))
            return true;
        message = QStringLiteral("pv27: cannot enter the folder ") + choice.Folder + QLatin1Char('\n');
        return false;
    }
    if (choice.Kind == RunFolderKind::User) {
        const QStringList failures = FillRunFolder(choice.Folder, defaults);
        if (!failures.isEmpty())
            ShowWarning(failures.join(QLatin1Char('\n')));
        // Entering is tried even after failed copies, since a partly filled folder can still be
        // used. If it fails as well, no second warning follows the one already shown.
        if (!QDir::setCurrent(choice.Folder) && failures.isEmpty())
            ShowWarning(QStringLiteral("Failed to enter the folder ") + choice.Folder);
    }
    return true;
}
