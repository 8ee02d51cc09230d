// Saving a file that comes in pieces: the old file stays until the stream is committed whole, a
// folder that takes no new file is written in place, and what is no regular file is written to.
#include "FifoGuard.h"
#include "Scratch.h"

#include "fileio/SaveStream.h"

#include <sys/sysmacros.h>
#include <thread>

namespace {

constexpr size_t Piece = 7000; // pieces that do not divide the file systems' blocks

// Streams bytes to path piece by piece, as a trace does; "" or the reason the stream gives.
std::string StreamAll(const std::string& path, const std::string& bytes)
{
    SaveStream stream;
    if (std::string error = stream.Open(path); !error.empty())
        return error;
    for (size_t at = 0; at < bytes.size(); at += Piece)
        if (!stream.Write(std::string_view(bytes).substr(at, Piece))) {
            EXPECT_FALSE(stream.Write("x")) << "a stream that failed took more";
            break;
        }
    return stream.Commit();
}

} // namespace

class SaveStreamTest : public ScratchFolder {};

TEST_F(SaveStreamTest, CommitReplacesTheFileWithItsModeKeptAndNotBefore)
{
    struct Case {
        const char* Name;
        int OldSize; // -1: no file yet
        bool ThroughLink;
    };
    constexpr Case Cases[] = {{"new file", -1, false}, {"empty file", 0, false}, {"larger file", 300000, false}, {"through a link", 3000, true}};
    const std::string file = In("trace.txt");
    for (const Case& row : Cases) {
        std::filesystem::remove(file);
        std::filesystem::remove(In("link"));
        const std::string old = row.OldSize < 0 ? "" : Pattern(size_t(row.OldSize), 1);
        if (row.OldSize >= 0) {
            WriteBytes(file, old);
            ASSERT_EQ(chmod(file.c_str(), 0751), 0);
        }
        if (row.ThroughLink) {
            ASSERT_EQ(symlink("trace.txt", In("link").c_str()), 0);
        }
        const std::string bytes = Pattern(200000, 2);

        SaveStream stream;
        ASSERT_EQ(stream.Open(row.ThroughLink ? In("link") : file), "") << row.Name;
        EXPECT_TRUE(stream.Write(std::string_view(bytes).substr(0, 150000))) << row.Name;
        EXPECT_EQ(std::filesystem::exists(file), row.OldSize >= 0) << row.Name;
        EXPECT_EQ(ReadBytes(file), old) << row.Name;
        EXPECT_TRUE(stream.Write(std::string_view(bytes).substr(150000))) << row.Name;
        EXPECT_EQ(stream.Commit(), "") << row.Name;
        EXPECT_FALSE(stream.IsOpen()) << row.Name;

        EXPECT_EQ(ReadBytes(file), bytes) << row.Name;
        EXPECT_EQ(StatOf(file).st_mode & 07777, row.OldSize < 0 ? 0666 & ~CurrentUmask() : 0751u) << row.Name;
        EXPECT_EQ(S_ISLNK(StatOf(In("link")).st_mode), row.ThroughLink) << row.Name;
        const std::vector<std::string> names =
            row.ThroughLink ? std::vector<std::string>{"link", "trace.txt"} : std::vector<std::string>{"trace.txt"};
        EXPECT_EQ(Names(Folder), names) << row.Name;
    }
}

// Abandoned, by its owner or by opening another file, or never committed, a stream leaves nothing.
TEST_F(SaveStreamTest, StreamNotCommittedLeavesTheFilesAsTheyWere)
{
    WriteBytes(In("a.txt"), "old a");
    {
        SaveStream stream;
        ASSERT_EQ(stream.Open(In("a.txt")), "");
        EXPECT_TRUE(stream.Write("new a"));
        ASSERT_EQ(stream.Open(In("b.txt")), "");
        EXPECT_TRUE(stream.Write("new b"));
        stream.Abandon();
        EXPECT_FALSE(stream.IsOpen());
        ASSERT_EQ(stream.Open(In("c.txt")), "");
        EXPECT_TRUE(stream.Write("new c"));
    }
    EXPECT_EQ(ReadBytes(In("a.txt")), "old a");
    EXPECT_EQ(Names(Folder), std::vector<std::string>{"a.txt"});
}

// A write that fails part-way (a file size limit, a full disk) or a file system with no room for
// the temporary file: the reason, and the old file as it was, byte for byte. The cases on a small
// file system of their own are left out where none can be mounted.
TEST_F(SaveStreamTest, FailureKeepsTheOldFileByteForByte)
{
    struct Case {
        const char* Name;
        bool OwnDisk;
        int Inodes;
        bool FillUp;
        rlim_t Limit; // 0: none
        const char* Reason;
    };
    constexpr Case Cases[] = {
        {"file size limit", false, 0, false, 65536, "File too large"},
        {"full disk", true, 0, true, 0, "No space left on device"},
        {"no room for another file", true, 2, false, 0, "No space left on device"},
    };
    const std::string old = Pattern(1500, 3);
    const std::string bytes = Pattern(200000, 4);
    for (const Case& row : Cases) {
        const std::string folder = row.OwnDisk ? SmallFileSystem("disk", row.Inodes) : Folder;
        if (folder.empty()) {
            std::cerr << "no small file system can be mounted here: the case '" << row.Name << "' is left out\n";
            continue;
        }
        const std::string path = folder + "/trace.txt";
        WriteBytes(path, old);
        if (row.FillUp)
            FillUp(folder);
        const std::vector<std::string> names = Names(folder);
        std::string error;
        {
            FileSizeLimit limit(row.Limit ? row.Limit : RLIM_INFINITY);
            ASSERT_TRUE(limit.Active());
            error = StreamAll(path, bytes);
        }
        EXPECT_EQ(error, row.Reason) << row.Name;
        EXPECT_EQ(ReadBytes(path), old) << row.Name;
        EXPECT_EQ(Names(folder), names) << row.Name;
        if (row.OwnDisk) {
            umount2(folder.c_str(), MNT_DETACH);
            std::filesystem::remove(folder);
        }
    }
}

// A user who may write the file but not put a new one in its place gets it written in place: in a
// folder that takes no new file, and (only to be set up by the superuser) another user's file in a
// folder with the sticky bit, where the temporary file can be made but not renamed over it.
TEST_F(SaveStreamTest, FileThatCannotBeReplacedIsWrittenInPlace)
{
    struct Case {
        const char* Name;
        mode_t FolderMode;
        bool OthersFile;
    };
    constexpr Case Cases[] = {{"folder that takes no new file", 0555, false}, {"another user's file in a sticky folder", 01777, true}};
    const std::string path = In("trace.txt");
    for (const Case& row : Cases) {
        if (row.OthersFile && geteuid() != 0) {
            std::cerr << "only the superuser can set up another user's file: the case '" << row.Name << "' is left out\n";
            continue;
        }
        ASSERT_EQ(chmod(Folder.c_str(), 0755), 0);
        WriteBytes(path, Pattern(5000, 5));
        ASSERT_EQ(chmod(path.c_str(), 0666), 0);
        ASSERT_EQ(chmod(Folder.c_str(), row.FolderMode), 0);
        const ino_t inode = StatOf(path).st_ino;
        const std::string bytes = Pattern(200000, 6);
        std::string error = "not run";
        if (!WithoutPrivileges([&] { error = StreamAll(path, bytes); }))
            GTEST_SKIP() << "cannot give up the superuser's rights here";
        EXPECT_EQ(error, "") << row.Name;
        EXPECT_EQ(ReadBytes(path), bytes) << row.Name;
        EXPECT_EQ(StatOf(path).st_ino, inode) << row.Name;
        EXPECT_EQ(Names(Folder), std::vector<std::string>{"trace.txt"}) << row.Name;

        // In place the old bytes are gone, but a failed write still says why.
        {
            FileSizeLimit limit(65536);
            if (!WithoutPrivileges([&] { error = StreamAll(path, bytes); }))
                GTEST_SKIP() << "cannot give up the superuser's rights here";
        }
        EXPECT_EQ(error, "File too large") << row.Name;
        EXPECT_EQ(Names(Folder), std::vector<std::string>{"trace.txt"}) << row.Name;
    }
}

// A FIFO and device nodes of our own (the system's own ones are not put at risk) take the bytes as
// they come, or refuse them as a full device does, and stay what they are.
TEST_F(SaveStreamTest, FifoAndDeviceAreWrittenToDirectly)
{
    const std::string fifo = In("fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    FifoReader reader(fifo);
    const std::string bytes = Pattern(300000, 7);
    EXPECT_EQ(StreamAll(fifo, bytes), "");
    EXPECT_EQ(reader.Received(), bytes);
    EXPECT_TRUE(S_ISFIFO(StatOf(fifo).st_mode));

    if (mknod(In("null").c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0 ||
        mknod(In("full").c_str(), S_IFCHR | 0666, makedev(1, 7)) != 0)
        GTEST_SKIP() << "cannot create device nodes here";
    EXPECT_EQ(StreamAll(In("null"), bytes), "");
    EXPECT_EQ(StreamAll(In("full"), bytes), "No space left on device");
    EXPECT_TRUE(S_ISCHR(StatOf(In("null")).st_mode));
    EXPECT_TRUE(S_ISCHR(StatOf(In("full")).st_mode));
    EXPECT_EQ(Names(Folder), (std::vector<std::string>{"fifo", "full", "null"}));
}

// /dev/stdout redirected to a file: the stream follows what the process wrote there.
TEST_F(SaveStreamTest, ProcessOpenFileIsAppendedToNotReplaced)
{
    const std::string path = In("out.txt");
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(write(fd, "abc", 3), 3);
    const ino_t inode = StatOf(path).st_ino;
    const std::string bytes = Pattern(20000, 8);
    EXPECT_EQ(StreamAll("/proc/self/fd/" + std::to_string(fd), bytes), "");
    close(fd);
    EXPECT_EQ(ReadBytes(path), "abc" + bytes);
    EXPECT_EQ(StatOf(path).st_ino, inode);
    EXPECT_EQ(Names(Folder), std::vector<std::string>{"out.txt"});
}
