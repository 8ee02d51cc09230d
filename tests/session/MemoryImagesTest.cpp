// Loading "rom.bin" and "ram.bin" into Memory and saving "ram.bin" without ever losing it.
#include "FifoGuard.h"
#include "FileSizeLimit.h"
#include "WorkFolder.h"

#include "session/MemoryImages.h"

#include <cstring>
#include <sys/stat.h>
#include <thread>

namespace {

QByteArray MemoryBytes(uint16_t address, int size) { return QByteArray(reinterpret_cast<const char*>(Memory + address), size); }

bool AllZero(uint32_t from, uint32_t to)
{
    for (uint32_t a = from; a < to; ++a)
        if (Memory[a] != 0)
            return false;
    return true;
}

const QString RomWarning = "Failed to load the file rom.bin";
const QString RamLoadWarning = "Failed to load the file ram.bin";
// The warning's own line, then the system's reason on a second line.
bool IsRamSaveWarning(const QStringList& warnings)
{
    return warnings.size() == 1 && warnings[0].startsWith("Failed to save the file ram.bin\n") &&
           warnings[0].count('\n') == 1 && !warnings[0].endsWith('\n');
}

} // namespace

class MemoryImages : public WorkFolder {};

TEST_F(MemoryImages, NeitherImageGivesOneWarningAndZeros)
{
    EXPECT_EQ(LoadMemoryImages(), RamImageState::Missing);
    EXPECT_EQ(Warnings, QStringList{RomWarning});
    EXPECT_TRUE(AllZero(0, MemorySize));
}

TEST_F(MemoryImages, ShortRomFillsOnlyItsBytes)
{
    WriteFile("rom.bin", Pattern(10, 1));
    WriteFile("ram.bin", Pattern(100, 2));
    EXPECT_EQ(LoadMemoryImages(), RamImageState::Loaded);
    EXPECT_TRUE(Warnings.isEmpty());
    EXPECT_EQ(MemoryBytes(0, 10), Pattern(10, 1));
    EXPECT_TRUE(AllZero(10, RomEnd));
    EXPECT_EQ(MemoryBytes(RomEnd, 100), Pattern(100, 2));
    EXPECT_TRUE(AllZero(RomEnd + 100, MemorySize));
}

// pv27-run --no-ram: the RAM is cleared, whatever an earlier run left there, and ram.bin, even one
// that cannot be read, is not looked at.
TEST_F(MemoryImages, WithoutReadingRamTheRamIsClearedAndRamBinLeftAlone)
{
    WriteFile("rom.bin", Pattern(10, 1));
    WriteFile("ram.bin", Pattern(100, 2));
    std::memset(Memory + RomEnd, 0x5A, RamSize);
    EXPECT_EQ(LoadMemoryImages(false), RamImageState::NotRead);
    EXPECT_TRUE(Warnings.isEmpty());
    EXPECT_EQ(MemoryBytes(0, 10), Pattern(10, 1));
    EXPECT_TRUE(AllZero(RomEnd, RomEnd + RamSize));
    EXPECT_EQ(ReadFile("ram.bin"), Pattern(100, 2));
}

TEST_F(MemoryImages, LongImagesAreReadOnlyAsFarAsTheirAreas)
{
    WriteFile("rom.bin", Pattern(9000, 3));
    WriteFile("ram.bin", Pattern(8192, 4)); // written with a larger RamSize
    RamSize = 4096;
    EXPECT_EQ(LoadMemoryImages(), RamImageState::Loaded);
    EXPECT_EQ(MemoryBytes(0, RomEnd), Pattern(9000, 3).left(RomEnd));
    EXPECT_EQ(MemoryBytes(RomEnd, 4096), Pattern(8192, 4).left(4096));
    EXPECT_TRUE(AllZero(RomEnd + 4096, MemorySize));
    // At exit the RAM goes over its first RamSize bytes; its upper part, the RAM of a larger
    // RamSize, stays for when that size comes back.
    std::memset(Memory + RomEnd, 0x77, 4096);
    EXPECT_TRUE(SaveRamImage());
    EXPECT_EQ(ReadFile("ram.bin"), QByteArray(4096, 0x77) + Pattern(8192, 4).mid(4096));
}

TEST_F(MemoryImages, UnreadableImagesWarnAndLeaveTheirAreasZero)
{
    // A folder under an image's name exists but cannot be read.
    QDir().mkdir("rom.bin");
    QDir().mkdir("ram.bin");
    EXPECT_EQ(LoadMemoryImages(), RamImageState::Unreadable);
    EXPECT_EQ(Warnings, (QStringList{RomWarning, RamLoadWarning}));
    EXPECT_TRUE(AllZero(0, MemorySize));
}

TEST_F(MemoryImages, UnreadableRomStillLoadsTheRam)
{
    QDir().mkdir("rom.bin");
    WriteFile("ram.bin", Pattern(2048, 5));
    EXPECT_EQ(LoadMemoryImages(), RamImageState::Loaded);
    EXPECT_EQ(Warnings, QStringList{RomWarning});
    EXPECT_EQ(MemoryBytes(RomEnd, 2048), Pattern(2048, 5));
}

TEST_F(MemoryImages, RamWithoutReadPermissionIsUnreadable)
{
    WriteFile("ram.bin", Pattern(2048, 6));
    ASSERT_TRUE(QFile::setPermissions("ram.bin", {}));
    ASSERT_TRUE(QFile::setPermissions(Folder.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                         QFile::ReadOther | QFile::ExeOther));
    RamImageState state = RamImageState::Loaded;
    if (!WithoutPrivileges([&] { state = LoadMemoryImages(); }))
        GTEST_SKIP() << "cannot give up the superuser's rights here";
    EXPECT_EQ(state, RamImageState::Unreadable);
    EXPECT_TRUE(Warnings.contains(RamLoadWarning));
    EXPECT_TRUE(AllZero(RomEnd, MemorySize));
}

TEST_F(MemoryImages, SaveWritesExactlyRamSizeBytes)
{
    RamSize = 2064;
    const QByteArray ram = Pattern(2064, 7);
    std::memcpy(Memory + RomEnd, ram.constData(), 2064);
    Memory[RomEnd + 2064] = 0xAA; // beyond the RAM: not part of the image
    EXPECT_TRUE(SaveRamImage());
    EXPECT_EQ(ReadFile("ram.bin"), ram);
    EXPECT_TRUE(Warnings.isEmpty());
    EXPECT_EQ(QDir().entryList(QDir::Files), QStringList{"ram.bin"}); // no temporary file left
}

TEST_F(MemoryImages, SaveIntoAFolderThatCannotBeWrittenKeepsTheOldImage)
{
    const QByteArray old = Pattern(3000, 8);
    WriteFile("ram.bin", old);
    std::memset(Memory + RomEnd, 0x55, RamSize);
    ASSERT_TRUE(QFile::setPermissions(Folder.path(), QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther));
    bool saved = true;
    if (!WithoutPrivileges([&] { saved = SaveRamImage(); }))
        GTEST_SKIP() << "cannot give up the superuser's rights here";
    EXPECT_FALSE(saved);
    EXPECT_TRUE(IsRamSaveWarning(Warnings)) << Warnings.join("|").toStdString();
    EXPECT_EQ(ReadFile("ram.bin"), old);
}

// A write that fails part-way (here at a file size limit, as at a full disk) keeps the old image
// byte for byte, whatever the size: the default 2048 bytes are written only when the file closes.
TEST_F(MemoryImages, FailedWriteKeepsTheOldImage)
{
    for (const uint16_t ramSize : {uint16_t(2048), uint16_t(16400), uint16_t(49152)}) {
        Warnings.clear();
        const QByteArray old = Pattern(1500, 9);
        WriteFile("ram.bin", old);
        RamSize = ramSize;
        std::memset(Memory + RomEnd, 0x66, RamSize);
        bool saved = true;
        {
            FileSizeLimit limit(1536);
            ASSERT_TRUE(limit.Active());
            saved = SaveRamImage();
        }
        EXPECT_FALSE(saved) << ramSize;
        EXPECT_TRUE(IsRamSaveWarning(Warnings)) << ramSize << Warnings.join("|").toStdString();
        EXPECT_EQ(ReadFile("ram.bin"), old) << ramSize;
        EXPECT_EQ(QDir().entryList(QDir::Files | QDir::Hidden), QStringList{"ram.bin"}) << ramSize;
    }
}

// A shared folder: the user may write "ram.bin" but create no file beside it.
TEST_F(MemoryImages, FolderThatTakesNoNewFileIsSavedInPlace)
{
    WriteFile("ram.bin", Pattern(3000, 10));
    ASSERT_TRUE(QFile::setPermissions("ram.bin", QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther | QFile::WriteOther));
    ASSERT_TRUE(QFile::setPermissions(Folder.path(), QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther));
    std::memset(Memory + RomEnd, 0x5C, RamSize);
    bool saved = false;
    if (!WithoutPrivileges([&] { saved = SaveRamImage(); }))
        GTEST_SKIP() << "cannot give up the superuser's rights here";
    EXPECT_TRUE(saved);
    EXPECT_TRUE(Warnings.isEmpty()) << Warnings.join("; ").toStdString();
    EXPECT_EQ(ReadFile("ram.bin"), QByteArray(2048, 0x5C) + Pattern(3000, 10).mid(2048));
}

// "ram.bin" may lead elsewhere: the thing it leads to is written and stays what it is.
TEST_F(MemoryImages, SaveKeepsLinksFifosAndModes)
{
    std::memset(Memory + RomEnd, 0x3E, RamSize);
    QDir().mkdir("images");
    WriteFile("images/mine.bin", Pattern(100, 11));
    ASSERT_TRUE(QFile::setPermissions("images/mine.bin", QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
    ASSERT_TRUE(QFile::link("images/mine.bin", "ram.bin"));
    EXPECT_TRUE(SaveRamImage());
    EXPECT_TRUE(QFileInfo("ram.bin").isSymLink());
    EXPECT_EQ(ReadFile("images/mine.bin"), QByteArray(2048, 0x3E));
    struct stat info {};
    ASSERT_EQ(stat("images/mine.bin", &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);

    QFile::remove("ram.bin");
    ASSERT_EQ(mkfifo("ram.bin", 0600), 0);
    FifoReader reader("ram.bin");
    EXPECT_TRUE(SaveRamImage());
    EXPECT_EQ(reader.Received(), std::string(2048, 0x3E));
    EXPECT_TRUE(QFileInfo("ram.bin").exists() && !QFileInfo("ram.bin").isFile());
    EXPECT_TRUE(Warnings.isEmpty()) << Warnings.join("; ").toStdString();
}
