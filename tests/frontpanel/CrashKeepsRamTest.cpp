// The emulator as a real process killed with SIGKILL, as a crash or a power cut would end it: the
// RAM a firmware wrote a few seconds before is in ram.bin, and nothing is written while the RAM
// stays the same. Ended by a termination signal while it runs flat out, it closes the normal way.
#include "WorkFolder.h"

#include <QFileInfo>
#include <QProcess>
#include <csignal>
#include <sys/stat.h>

namespace {

// A ROM whose program stores 0x1234 at 0x2000 and then waits in a loop that writes nothing.
QByteArray StoreAndWaitRom()
{
    const uint16_t words[] = {0x15DF, 0x1234, 0x2000, 0x01FF}; // MOV #1234, @#2000; BR .
    QByteArray rom(0x0200 + int(sizeof words), 0);
    rom[0] = 0x00, rom[1] = 0x02; // reset vector: PC 0x0200, PSW 0x00E0
    rom[2] = char(0xE0);
    for (size_t i = 0; i < std::size(words); ++i) {
        rom[0x0200 + int(2 * i)] = char(words[i] & 0xFF);
        rom[0x0200 + int(2 * i) + 1] = char(words[i] >> 8);
    }
    return rom;
}

// A ROM whose program counts in the 32-bit word at 0x2000 as fast as the processor goes:
// INC @#2000; BNE back; INC @#2002; BR back.
QByteArray CountForeverRom()
{
    const uint16_t words[] = {0x0A9F, 0x2000, 0x02FD, 0x0A9F, 0x2002, 0x01FA};
    QByteArray rom(0x0200 + int(sizeof words), 0);
    rom[0] = 0x00, rom[1] = 0x02;
    rom[2] = char(0xE0);
    for (size_t i = 0; i < std::size(words); ++i) {
        rom[0x0200 + int(2 * i)] = char(words[i] & 0xFF);
        rom[0x0200 + int(2 * i) + 1] = char(words[i] >> 8);
    }
    return rom;
}

class CrashKeepsRam : public WorkFolder {
protected:
    void SetUp() override
    {
        WorkFolder::SetUp();
        Program = qEnvironmentVariable("PV27_BINARY_DIR") + "/Pv27";
        if (!QFileInfo(Program).isExecutable())
            GTEST_SKIP() << "no emulator at " << Program.toStdString() << " (ctest sets PV27_BINARY_DIR)";
    }

    void Start(QProcess& emulator)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        emulator.setProcessEnvironment(environment);
        emulator.start(Program, {Folder.path()});
        ASSERT_TRUE(emulator.waitForStarted(10000));
    }

    QString Program;

    // The count in ram.bin; 0 while there is none.
    static uint32_t CountInFile()
    {
        const QByteArray ram = ReadFile("ram.bin");
        if (ram.size() < 4)
            return 0;
        return uint32_t(uint8_t(ram[0]) | uint8_t(ram[1]) << 8) | uint32_t(uint8_t(ram[2]) | uint8_t(ram[3]) << 8) << 16;
    }
};

TEST_F(CrashKeepsRam, KillMinusNineLosesAtMostTheLastFiveSeconds)
{
    CopyBuiltFiles({"face.bmp", "digits.bmp"});
    WriteFile("rom.bin", StoreAndWaitRom());
    QProcess emulator;
    Start(emulator);
    const auto written = [] {
        const QByteArray ram = ReadFile("ram.bin");
        return ram.size() >= 2 && uint8_t(ram[0]) == 0x34 && uint8_t(ram[1]) == 0x12;
    };
    // Five seconds at most once the program stored it; the start itself takes a moment more.
    EXPECT_TRUE(WaitUntil(written, 8000)) << "ram.bin did not get the RAM while the emulator ran";
    struct stat before {};
    ASSERT_EQ(::stat("ram.bin", &before), 0);
    QTest::qWait(2500); // the firmware is at rest: no write
    struct stat after {};
    ASSERT_EQ(::stat("ram.bin", &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino) << "ram.bin was written again with the RAM unchanged";
    EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
    ::kill(pid_t(emulator.processId()), SIGKILL);
    ASSERT_TRUE(emulator.waitForFinished(10000));
    EXPECT_TRUE(written());
}

// Busy at the unlimited speed, the window still hears the termination signals and closes the
// normal way: once the first background save shows the firmware counting, the signal's close
// writes a later count. A second signal at once does not cut that close short.
TEST_F(CrashKeepsRam, TerminationSignalClosesTheBusyWindowWithTheRamSaved)
{
    CopyBuiltFiles({"face.bmp", "digits.bmp"});
    WriteFile("rom.bin", CountForeverRom());
    WriteFile("pv27.ini", "[Window]\nSpeed=0\n");
    const std::pair<const char*, std::vector<int>> cases[] = {
        {"SIGTERM", {SIGTERM}},
        {"SIGINT and SIGHUP at once", {SIGINT, SIGHUP}},
    };
    for (const auto& [name, sent] : cases) {
        QFile::remove("ram.bin");
        QProcess emulator;
        Start(emulator);
        ASSERT_TRUE(WaitUntil([] { return CountInFile() != 0; }, 15000)) << name << ": no background save";
        const uint32_t saved = CountInFile();
        QTest::qWait(300); // the firmware counts on
        for (const int number : sent)
            ::kill(pid_t(emulator.processId()), number);
        ASSERT_TRUE(emulator.waitForFinished(10000)) << name;
        EXPECT_EQ(emulator.exitStatus(), QProcess::NormalExit) << name;
        EXPECT_EQ(emulator.exitCode(), 0) << name;
        EXPECT_EQ(ReadFile("ram.bin").size(), 2048) << name;
        EXPECT_GT(CountInFile(), saved) << name << ": the close did not write the RAM";
    }
}

} // namespace
