// The choice of the folder the emulator runs in and the filling of the user's folder.
#include "WorkFolder.h"

#include "session/RunFolder.h"

namespace {

// Each row is one command line and all that ReadCommandLine must answer for it. Asking for help or
// the version ends with status 0, while a wrong command line ends with status 2; both set Exit.
TEST(RunFolder, CommandLine)
{
    struct Case {
        QStringList Arguments;
        QString Folder;
        bool Exit;
        int Status;
        const char* MessageHas;
        // Rows that give no port leave this out and so expect -1. That covers the refused ports
        // too: after "--dap-port 0" the field must still be -1, not 0.
        int DapPort = -1;
    };
    // The port may follow as its own argument or after an equals sign. 0 and 70000 lie on either
    // side of the range 1..65535 and must be refused, not cut down to 16 bits.
    const Case cases[] = {
        {{}, "", false, 0, ""},
        {{"some/folder"}, "some/folder", false, 0, ""},
        {{"--help"}, "", true, 0, "usage: pv27 [--dap-port PORT] [FOLDER]"},
        {{"a", "--help"}, "", true, 0, "usage: pv27 [--dap-port PORT] [FOLDER]"},
        {{"--version"}, "", true, 0, "pv27 1.2.3\n"},
        {{"a", "b"}, "", true, 2, "usage:"},
        {{""}, "", true, 2, "usage:"},
        {{"--frobnicate"}, "", true, 2, "unknown option '--frobnicate'"},
        {{"-platform", "xcb"}, "", true, 2, "unknown option '-platform'"},
        {{"--dap-port", "4727", "f"}, "f", false, 0, "", 4727},
        {{"--dap-port=5000"}, "", false, 0, "", 5000},
        {{"--dap-port"}, "", true, 2, "--dap-port needs a port 1..65535"},
        {{"--dap-port", "0"}, "", true, 2, "--dap-port needs a port 1..65535"},
        {{"--dap-port=70000"}, "", true, 2, "--dap-port needs a port 1..65535"},
    };
    for (const Case& c : cases) {
        // The version is handed in by the caller, so the "--version" row can expect exactly this
        // number in its message.
        const CommandLine line = ReadCommandLine(c.Arguments, "1.2.3");
        const std::string arguments = c.Arguments.join(' ').toStdString();
        EXPECT_EQ(line.Folder, c.Folder) << arguments;
        EXPECT_EQ(line.Exit, c.Exit) << arguments;
        EXPECT_EQ(line.Status, c.Status) << arguments;
        EXPECT_TRUE(line.Message.contains(c.MessageHas)) << arguments << ": " << line.Message.toStdString();
        EXPECT_EQ(line.DapPort, c.DapPort) << arguments;
    }
}

TEST(RunFolder, UserFolderFollowsXdgDataHome)
{
    EXPECT_EQ(UserRunFolder("/data/x", "/home/u"), "/data/x/pv27");
    // A slash at the end must not be doubled: "/data/x/" and "/data/x" both give "/data/x/pv27".
    EXPECT_EQ(UserRunFolder("/data/x/", "/home/u"), "/data/x/pv27");
    EXPECT_EQ(UserRunFolder("", "/home/u"), "/home/u/.local/share/pv27");
    // A relative XDG_DATA_HOME does not count.
    EXPECT_EQ(UserRunFolder("data", "/home/u"), "/home/u/.local/share/pv27");
    EXPECT_EQ(UserRunFolder("", ""), "");
    EXPECT_EQ(UserRunFolder("", "home"), "");
}

// A named folder wins whether or not the current one has a ROM. Without a name, a current folder
// holding rom.bin comes before the user's folder.
TEST(RunFolder, Choice)
{
    // These two must really exist, since the choice depends on finding rom.bin on the disk. The
    // other paths are only compared as text.
    QTemporaryDir withRom;
    QTemporaryDir withoutRom;
    ASSERT_TRUE(withRom.isValid() && withoutRom.isValid());
    QFile rom(withRom.filePath("rom.bin"));
    // Opening for writing creates the file, and it stays at 0 bytes: its presence decides, not its
    // content.
    ASSERT_TRUE(rom.open(QIODevice::WriteOnly));
    rom.close();

    const QString user = "/home/u/.local/share/pv27";
    const QString defaults = "/usr/share/pv27";
    struct Case {
        QString Named, Current, Defaults, User;
        RunFolderKind Kind;
        QString Folder;
    };
    const Case cases[] = {
        {"named", withRom.path(), defaults, user, RunFolderKind::Named, "named"},
        {"named", withoutRom.path(), defaults, user, RunFolderKind::Named, "named"},
        {"", withRom.path(), defaults, user, RunFolderKind::Current, withRom.path()},
        {"", withoutRom.path(), defaults, user, RunFolderKind::User, user},
        // Not installed (run from a build), or no home: the current folder as it is.
        {"", withoutRom.path(), "", user, RunFolderKind::Current, withoutRom.path()},
        {"", withoutRom.path(), defaults, "", RunFolderKind::Current, withoutRom.path()},
    };
    for (const Case& c : cases) {
        const RunFolderChoice choice = ChooseRunFolder(c.Named, c.Current, c.Defaults, c.User);
        EXPECT_EQ(choice.Kind, c.Kind) << c.Named.toStdString() << " in " << c.Current.toStdString();
        EXPECT_EQ(choice.Folder, c.Folder);
    }
}

// An installed tree: <root>/bin and <root>/share/pv27 with every default file.
class InstalledDefaults : public WorkFolder {
protected:
    QString Bin, Defaults;

    void SetUp() override
    {
        // The override replaces the base's set-up, so it has to be called here, before Folder is
        // used.
        WorkFolder::SetUp();
        Bin = Folder.filePath("usr/bin");
        Defaults = Folder.filePath("usr/share/pv27");
        ASSERT_TRUE(QDir().mkpath(Bin) && QDir().mkpath(Defaults));
        // Each file holds its own name, so a copy that lands under the wrong name shows up in the
        // comparison.
        for (const char* name : DefaultFileNames)
            WriteFile(Defaults + "/" + name, QByteArray("default ") + name);
    }
};

TEST_F(InstalledDefaults, FoundBesideTheProgramOnlyWithARom)
{
    // The expected path is cleaned because the result must have no ".." left in it from the step
    // from bin to share.
    EXPECT_EQ(InstalledDefaultsFolder(Bin), QDir::cleanPath(Defaults));
    // The other default files are still there, so this shows that a folder without rom.bin does
    // not count as installed defaults.
    ASSERT_TRUE(QFile::remove(Defaults + "/rom.bin"));
    EXPECT_EQ(InstalledDefaultsFolder(Bin), "");
    EXPECT_EQ(InstalledDefaultsFolder(Folder.path()), "");
}

// The first fill starts with no folder at all, not even its parents; the second meets a mix of
// changed, removed and linked files. An empty list from FillRunFolder means that nothing failed.
TEST_F(InstalledDefaults, FillCreatesTheFolderAndKeepsTheUsersFiles)
{
    const QString user = Folder.filePath("home/.local/share/pv27");
    EXPECT_EQ(FillRunFolder(user, Defaults), QStringList());
    for (const char* name : DefaultFileNames)
        EXPECT_EQ(ReadFile(user + "/" + name), QByteArray("default ") + name) << name;

    // The user's own files stay, a removed one comes back, ram.bin is never made or touched.
    WriteFile(user + "/rom.bin", "my own rom");
    WriteFile(user + "/pv27.ini", "[Settings]\nCpuSpeed=5\n");
    WriteFile(user + "/ram.bin", "my ram");
    ASSERT_TRUE(QFile::remove(user + "/face.bmp"));
    ASSERT_TRUE(QFile::remove(user + "/digits.bmp"));
    // A link that leads nowhere is reported as missing by QFile::exists, yet it is the user's own
    // entry. A fill that went by that check alone would take the name as free.
    ASSERT_TRUE(QFile::link("no-such-target", user + "/digits.bmp"));
    // Without this file the fill would have no ram.bin to copy, and the check on "my ram" would
    // prove less.
    WriteFile(Defaults + "/ram.bin", "default ram");
    EXPECT_EQ(FillRunFolder(user, Defaults), QStringList());
    EXPECT_EQ(ReadFile(user + "/rom.bin"), "my own rom");
    EXPECT_EQ(ReadFile(user + "/pv27.ini"), "[Settings]\nCpuSpeed=5\n");
    EXPECT_EQ(ReadFile(user + "/ram.bin"), "my ram");
    EXPECT_EQ(ReadFile(user + "/face.bmp"), "default face.bmp");
    // symLinkTarget gives an absolute path, hence the user's folder before the name. The count
    // below needs QDir::System to include this broken link: rom.bin, rom.sym, pv27.ini, face.bmp,
    // digits.bmp and ram.bin make 6.
    EXPECT_EQ(QFileInfo(user + "/digits.bmp").symLinkTarget(), QDir(user).filePath("no-such-target"));
    // No temporary file is left behind.
    EXPECT_EQ(QDir(user).entryList(QDir::Files | QDir::Hidden | QDir::System).size(), 6);
}

TEST_F(InstalledDefaults, FillSkipsWhatIsNotInstalled)
{
    // A default that is absent is passed over without a message, and the remaining ones are still
    // copied.
    ASSERT_TRUE(QFile::remove(Defaults + "/rom.sym"));
    const QString user = Folder.filePath("user");
    EXPECT_EQ(FillRunFolder(user, Defaults), QStringList());
    EXPECT_FALSE(QFile::exists(user + "/rom.sym"));
    EXPECT_TRUE(QFile::exists(user + "/rom.bin"));
}

TEST_F(InstalledDefaults, FillReportsWhatItCannotDo)
{
    // A plain file stands where a parent folder is needed, so creation fails even for the
    // superuser. There is one message for the folder and none for the files that would have gone
    // into it.
    WriteFile("file", "not a folder");
    const QStringList notAFolder = FillRunFolder(Folder.filePath("file/pv27"), Defaults);
    EXPECT_EQ(notAFolder, QStringList{"Failed to create the folder " + Folder.filePath("file/pv27")});

    // A folder the user may not write to: each copy fails on its own, and nothing is left there.
    const QString user = Folder.filePath("user");
    ASSERT_TRUE(QDir().mkpath(user));
    // The superuser is not stopped by these bits, so the fill runs under WithoutPrivileges. Others
    // keep the right to read and enter because that call may run as a user who does not own the
    // folders.
    const auto readAndEnter = QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther;
    ASSERT_TRUE(QFile::setPermissions(Folder.path(), readAndEnter | QFile::WriteOwner));
    ASSERT_TRUE(QFile::setPermissions(user, readAndEnter));
    QStringList failures;
    if (!WithoutPrivileges([&] { failures = FillRunFolder(user, Defaults); }))
        GTEST_SKIP() << "cannot give up the superuser's rights here";
    ASSERT_EQ(failures.size(), qsizetype(std::size(DefaultFileNames)));
    // This relies on rom.bin being the first file tried.
    EXPECT_EQ(failures[0], "Failed to save the file " + user + "/rom.bin");
    // Hidden and system entries count as well, so a temporary file with a leading dot would be
    // noticed.
    EXPECT_TRUE(QDir(user).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot));
}

} // namespace
