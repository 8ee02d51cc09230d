// ram.bin written in the background: soon after the RAM changed and never while it stays the same,
// one warning per kind of failure with the old file kept, a file changed by another program never
// written over, and one emulator per folder.
#include "FileSizeLimit.h"
#include "WorkFolder.h"

#include "session/FolderLock.h"
#include "session/RamAutosave.h"

#include <QProcess>

namespace {

using Clock = RamAutosave::Clock;
using std::chrono::seconds;

class Autosave : public WorkFolder {
protected:
    void SetUp() override
    {
        WorkFolder::SetUp();
        SetRamSize(MinRamSize);
    }

    // The checks of a running window from t0 on, one a second, for count seconds.
    void Checks(int from, int count)
    {
        for (int s = from; s < from + count; ++s)
            save.Check(t0 + seconds(s));
    }

    QByteArray Ram() const { return QByteArray(reinterpret_cast<const char*>(Memory + RomEnd), RamSize); }

    RamAutosave save;
    const Clock::time_point t0 = Clock::now();
};

TEST_F(Autosave, AChangeIsSavedWithinFiveSecondsAndNothingIsWrittenWhileTheRamStays)
{
    WriteFile("ram.bin", QByteArray(RamSize, 0x11));
    std::memset(Memory + RomEnd, 0x11, RamSize);
    save.Begin(RamImageState::Loaded, true);
    Checks(0, 30);
    EXPECT_EQ(save.Saves(), 0) << "the RAM as ram.bin holds it";

    // One change, then the RAM stays: written at the second check that sees it unchanged.
    Memory[RomEnd + 5] = 0x22;
    Checks(30, 2);
    EXPECT_EQ(save.Saves(), 1);
    EXPECT_EQ(ReadFile("ram.bin"), Ram());
    Checks(32, 30);
    EXPECT_EQ(save.Saves(), 1);

    // A RAM that changes every second (a firmware counting) is still saved, within five seconds.
    int firstSave = -1;
    for (int s = 62; s < 80 && firstSave < 0; ++s) {
        ++Memory[RomEnd + 7];
        save.Check(t0 + seconds(s));
        if (save.Saves() == 2)
            firstSave = s;
    }
    ASSERT_GE(firstSave, 0);
    EXPECT_LE(firstSave - 62, 4) << "a change made just after a check is at risk one interval longer";
    EXPECT_TRUE(Warnings.isEmpty()) << Warnings.join("|").toStdString();
}

TEST_F(Autosave, NoFileAndAnEmptyRamNeedNoWriteButTheCloseWritesAsBefore)
{
    save.Begin(RamImageState::Missing, true);
    Checks(0, 10);
    save.SaveNow();
    EXPECT_FALSE(QFile::exists("ram.bin"));
    EXPECT_TRUE(save.SaveAtClose());
    EXPECT_EQ(ReadFile("ram.bin"), Ram());
}

TEST_F(Autosave, FailuresKeepTheOldFileWarnOncePerKindAndAreTriedAgain)
{
    const QByteArray old(1500, 0x33);
    WriteFile("ram.bin", old);
    std::memset(Memory + RomEnd, 0x33, RamSize);
    std::memset(Memory + RomEnd + 1500, 0, RamSize - 1500);
    save.Begin(RamImageState::Loaded, true);
    Memory[RomEnd] = 0x44;
    // A full disk, as a file size limit gives it.
    {
        FileSizeLimit limit(1024);
        ASSERT_TRUE(limit.Active());
        Checks(0, 10);
        save.SaveNow();
    }
    EXPECT_EQ(ReadFile("ram.bin"), old);
    ASSERT_EQ(Warnings.size(), 1) << Warnings.join("|").toStdString();
    EXPECT_TRUE(Warnings[0].startsWith("Failed to save the file ram.bin\n")) << Warnings[0].toStdString();
    EXPECT_EQ(save.Saves(), 0);
    // Room again: the next check writes.
    Checks(10, 2);
    EXPECT_EQ(save.Saves(), 1);
    EXPECT_EQ(ReadFile("ram.bin").left(RamSize), Ram());
}

TEST_F(Autosave, AFileChangedByAnotherProgramIsNeverWrittenOver)
{
    struct Case {
        const char* What;
        bool ExistsAtStart;
    };
    for (const Case c : {Case{"changed", true}, Case{"created", false}}) {
        SCOPED_TRACE(c.What);
        QFile::remove("ram.bin");
        Warnings.clear();
        std::memset(Memory + RomEnd, 0x55, RamSize);
        if (c.ExistsAtStart)
            WriteFile("ram.bin", Ram());
        save.Begin(c.ExistsAtStart ? RamImageState::Loaded : RamImageState::Missing, true);
        const QByteArray theirs(RamSize, 0x66);
        WriteFile("ram.bin", theirs);
        Memory[RomEnd] = 0x77;
        Checks(0, 20);
        save.SaveNow();
        EXPECT_EQ(ReadFile("ram.bin"), theirs);
        EXPECT_EQ(save.Refused(), RamAutosave::Refusal::Replaced);
        EXPECT_EQ(Warnings.size(), 1) << Warnings.join("|").toStdString();
        EXPECT_FALSE(save.SaveAtClose());
        EXPECT_EQ(ReadFile("ram.bin"), theirs);
        EXPECT_EQ(Warnings.size(), 2) << "the close says it again";
    }
}

TEST_F(Autosave, AFolderInUseIsNotSavedInto)
{
    FolderLock first, second;
    EXPECT_EQ(first.Acquire(), FolderLockState::Owned);
    EXPECT_EQ(second.Acquire(), FolderLockState::InUse);
    std::memset(Memory + RomEnd, 0x12, RamSize);
    save.Begin(RamImageState::Missing, false);
    Checks(0, 10);
    EXPECT_FALSE(save.SaveAtClose());
    EXPECT_FALSE(QFile::exists("ram.bin"));
    ASSERT_EQ(Warnings.size(), 1);
    EXPECT_TRUE(Warnings[0].contains("Another PV-27 emulator")) << Warnings[0].toStdString();
    // The lock ends with its holder, however it ends.
    first.Release();
    EXPECT_EQ(second.Acquire(), FolderLockState::Owned);
}

} // namespace
