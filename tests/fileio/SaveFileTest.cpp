// Saving a file: the old one is never lost, a folder that takes no new file is written in place,
// and what is no regular file is written to, never replaced.
#include "FifoGuard.h"
#include "Scratch.h"

#include "fileio/SaveFile.h"

#include <sys/sysmacros.h>
#include <thread>

namespace {

using Saver = std::string (*)(const std::string&, std::string_view);

struct SaverCase {
    const char* Name;
    Saver Save;
    bool KeepsTail;
};
constexpr SaverCase Savers[] = {{"SaveFile", SaveFile, false}, {"SaveFileHead", SaveFileHead, true}};

// What a saver leaves in a file that held old.
std::string Expected(const SaverCase& saver, const std::string& old, const std::string& bytes)
{
    return saver.KeepsTail && old.size() > bytes.size() ? bytes + old.substr(bytes.size()) : bytes;
}

} // namespace

class SaveFileTest : public ScratchFolder {};

TEST_F(SaveFileTest, NewFileHoldsTheBytesAndNothingElseIsLeft)
{
    for (const SaverCase& saver : Savers) {
        const std::string path = In(std::string("new-") + saver.Name);
        const std::string bytes = Pattern(2048, 1);
        EXPECT_EQ(saver.Save(path, bytes), "") << saver.Name;
        EXPECT_EQ(ReadBytes(path), bytes) << saver.Name;
        EXPECT_EQ(StatOf(path).st_mode & 0777, 0666 & ~CurrentUmask()) << saver.Name;
    }
    EXPECT_EQ(Names(Folder), (std::vector<std::string>{"new-SaveFile", "new-SaveFileHead"}));
}

TEST_F(SaveFileTest, OldFileIsReplacedWithItsModeKept)
{
    for (const SaverCase& saver : Savers) {
        for (const size_t oldSize : {0, 100, 2048, 5000}) {
            const std::string path = In("ram.bin");
            const std::string old = Pattern(oldSize, 2);
            WriteBytes(path, old);
            ASSERT_EQ(chmod(path.c_str(), 0751), 0);
            const std::string bytes = Pattern(2048, 3);
            EXPECT_EQ(saver.Save(path, bytes), "") << saver.Name << ' ' << oldSize;
            EXPECT_EQ(ReadBytes(path), Expected(saver, old, bytes)) << saver.Name << ' ' << oldSize;
            EXPECT_EQ(StatOf(path).st_mode & 07777, 0751u) << saver.Name << ' ' << oldSize;
            EXPECT_EQ(Names(Folder), std::vector<std::string>{"ram.bin"}) << saver.Name << ' ' << oldSize;
        }
    }
}

TEST_F(SaveFileTest, SuperuserSavingAUsersFileLeavesItTheirs)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "only the superuser can save a file owned by another user";
    const std::string path = In("ram.bin");
    WriteBytes(path, Pattern(100, 4));
    ASSERT_EQ(chown(path.c_str(), 65534, 65534), 0);
    EXPECT_EQ(SaveFile(path, Pattern(2048, 5)), "");
    EXPECT_EQ(StatOf(path).st_uid, 65534u);
    EXPECT_EQ(StatOf(path).st_gid, 65534u);
}

// A write that fails part-way, or its sync, must leave the old file as it was: with a file size
// limit (EFBIG) and on a small file system filled up (ENOSPC, skipped where none can be mounted),
// for a RAM image of the default 2048 bytes, which a buffered writer only writes at its close, and
// for a large one.
TEST_F(SaveFileTest, FailedWriteKeepsTheOldFileByteForByte)
{
    const std::string old = Pattern(1500, 6);
    for (const SaverCase& saver : Savers) {
        for (const size_t size : {2048, 49152}) {
            const std::string label = std::string(saver.Name) + " " + std::to_string(size);
            const std::string bytes = Pattern(size, 7);
            {
                const std::string path = In("ram.bin");
                WriteBytes(path, old);
                std::string error;
                {
                    FileSizeLimit limit(1536);
                    ASSERT_TRUE(limit.Active());
                    error = saver.Save(path, bytes);
                }
                EXPECT_EQ(error, "File too large") << label;
                EXPECT_EQ(ReadBytes(path), old) << label;
                EXPECT_EQ(Names(Folder), std::vector<std::string>{"ram.bin"}) << label;
            }
            const std::string disk = SmallFileSystem("disk");
            if (disk.empty()) {
                std::cerr << "no small file system can be mounted here: the full-disk case is left out\n";
                continue;
            }
            const std::string path = disk + "/ram.bin";
            WriteBytes(path, old);
            FillUp(disk);
            EXPECT_EQ(saver.Save(path, bytes), "No space left on device") << label;
            EXPECT_EQ(ReadBytes(path), old) << label;
            EXPECT_EQ(Names(disk), (std::vector<std::string>{"filler", "ram.bin"})) << label;
            umount2(disk.c_str(), MNT_DETACH);
            std::filesystem::remove(disk);
        }
    }
}

// A user who may write the file but not create files in its folder gets it written in place.
TEST_F(SaveFileTest, FolderThatTakesNoNewFileIsWrittenInPlace)
{
    for (const SaverCase& saver : Savers) {
        for (const size_t oldSize : {100, 2048, 5000}) {
            const std::string label = std::string(saver.Name) + " " + std::to_string(oldSize);
            const std::string path = In("ram.bin");
            const std::string old = Pattern(oldSize, 8);
            ASSERT_EQ(chmod(Folder.c_str(), 0755), 0);
            WriteBytes(path, old);
            ASSERT_EQ(chmod(path.c_str(), 0666), 0);
            ASSERT_EQ(chmod(Folder.c_str(), 0555), 0);
            const ino_t inode = StatOf(path).st_ino;
            const std::string bytes = Pattern(2048, 9);
            std::string error = "not run";
            if (!WithoutPrivileges([&] { error = saver.Save(path, bytes); }))
                GTEST_SKIP() << "cannot give up the superuser's rights here";
            EXPECT_EQ(error, "") << label;
            EXPECT_EQ(ReadBytes(path), Expected(saver, old, bytes)) << label;
            EXPECT_EQ(StatOf(path).st_ino, inode) << label;
            EXPECT_EQ(Names(Folder), std::vector<std::string>{"ram.bin"}) << label;

            // In place, a write that fails still leaves the old bytes.
            WriteBytes(path, old);
            {
                FileSizeLimit limit(4096);
                if (!WithoutPrivileges([&] { error = saver.Save(path, Pattern(8192, 10)); }))
                    GTEST_SKIP() << "cannot give up the superuser's rights here";
            }
            EXPECT_EQ(error, "File too large") << label;
            EXPECT_EQ(ReadBytes(path), old) << label;
        }
    }
}

TEST_F(SaveFileTest, FolderIsRefusedAndStays)
{
    const std::string path = In("ram.bin");
    std::filesystem::create_directory(path);
    EXPECT_EQ(SaveFile(path, "x"), "Is a directory");
    EXPECT_TRUE(S_ISDIR(StatOf(path).st_mode));
}

TEST_F(SaveFileTest, SymbolicLinkIsFollowedAndStays)
{
    std::filesystem::create_directory(In("data"));
    const std::string target = In("data/ram-image");
    WriteBytes(target, Pattern(3000, 11));
    ASSERT_EQ(chmod(target.c_str(), 0640), 0);
    ASSERT_EQ(symlink("data/ram-image", In("ram.bin").c_str()), 0);
    ASSERT_EQ(symlink("ram.bin", In("link-to-link").c_str()), 0);
    const std::string bytes = Pattern(2048, 12);
    EXPECT_EQ(SaveFile(In("link-to-link"), bytes), "");
    EXPECT_TRUE(S_ISLNK(StatOf(In("ram.bin")).st_mode));
    EXPECT_TRUE(S_ISLNK(StatOf(In("link-to-link")).st_mode));
    EXPECT_EQ(ReadBytes(target), bytes);
    EXPECT_EQ(StatOf(target).st_mode & 0777, 0640u);
    EXPECT_EQ(Names(In("data")), std::vector<std::string>{"ram-image"});

    // A link to nothing yet gets its file.
    ASSERT_EQ(symlink("data/later", In("dangling").c_str()), 0);
    EXPECT_EQ(SaveFile(In("dangling"), bytes), "");
    EXPECT_TRUE(S_ISLNK(StatOf(In("dangling")).st_mode));
    EXPECT_EQ(ReadBytes(In("data/later")), bytes);
}

TEST_F(SaveFileTest, FifoIsWrittenToAndStaysAFifo)
{
    const std::string path = In("ram.bin");
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    FifoReader reader(path);
    const std::string bytes = Pattern(100000, 13);
    EXPECT_EQ(SaveFile(path, bytes), "");
    EXPECT_EQ(reader.Received(), bytes);
    EXPECT_TRUE(S_ISFIFO(StatOf(path).st_mode));
    EXPECT_EQ(Names(Folder), std::vector<std::string>{"ram.bin"});
}

// Device nodes of our own (the system's own ones are not put at risk): a null device takes the
// bytes, a full device refuses them; either stays a device, also behind a link.
TEST_F(SaveFileTest, DeviceNodeIsWrittenToAndStaysADevice)
{
    if (mknod(In("null").c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0 ||
        mknod(In("full").c_str(), S_IFCHR | 0666, makedev(1, 7)) != 0)
        GTEST_SKIP() << "cannot create device nodes here";
    ASSERT_EQ(symlink("full", In("ram.bin").c_str()), 0);
    const std::string bytes = Pattern(2048, 14);
    EXPECT_EQ(SaveFile(In("null"), bytes), "");
    EXPECT_EQ(SaveFile(In("full"), bytes), "No space left on device");
    EXPECT_EQ(SaveFileHead(In("ram.bin"), bytes), "No space left on device");
    EXPECT_TRUE(S_ISCHR(StatOf(In("null")).st_mode));
    EXPECT_TRUE(S_ISCHR(StatOf(In("full")).st_mode));
    EXPECT_TRUE(S_ISLNK(StatOf(In("ram.bin")).st_mode));
    EXPECT_EQ(Names(Folder), (std::vector<std::string>{"full", "null", "ram.bin"}));
}

// /dev/stdout redirected to a file: the bytes follow what the process wrote there, in the same file.
TEST_F(SaveFileTest, ProcessOpenFileIsAppendedToNotReplaced)
{
    const std::string path = In("out.txt");
    for (const std::string prefix : {"/proc/self/fd/", "/dev/fd/"}) {
        const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(write(fd, "abc", 3), 3);
        const ino_t inode = StatOf(path).st_ino;
        EXPECT_EQ(SaveFile(prefix + std::to_string(fd), "xyz"), "") << prefix;
        close(fd);
        EXPECT_EQ(ReadBytes(path), "abcxyz") << prefix;
        EXPECT_EQ(StatOf(path).st_ino, inode) << prefix;
        EXPECT_EQ(Names(Folder), std::vector<std::string>{"out.txt"}) << prefix;
    }
}
