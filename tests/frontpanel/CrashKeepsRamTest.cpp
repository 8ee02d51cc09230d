// The emulator as a real process killed with SIGKILL, as a crash or a power cut would end it: the
// RAM a firmware wrote a few seconds before is in ram.bin, and nothing is written while the RAM
// stays the same.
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

class CrashKeepsRam : public WorkFolder {};

TEST_F(CrashKeepsRam, KillMinusNineLosesAtMostTheLastFiveSeconds)
{
    const QString program = qEnvironmentVariable("PV27_BINARY_DIR") + "/Pv27";
    if (!QFileInfo(program).isExecutable())
        GTEST_SKIP() << "no emulator at " << program.toStdString() << " (ctest sets PV27_BINARY_DIR)";
    CopyBuiltFiles({"face.bmp", "digits.bmp"});
    WriteFile("rom.bin", StoreAndWaitRom());
    QProcess emulator;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    emulator.setProcessEnvironment(environment);
    emulator.start(program, {Folder.path()});
    ASSERT_TRUE(emulator.waitForStarted(10000));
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

} // namespace
