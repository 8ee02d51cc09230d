// pv27-as saving its image and listing: a full disk keeps the old files and gives one line and
// status 1; a device or /dev/stdout is written to and never replaced; a folder that takes no new
// file gets its files written in place.
#include "fileio/Scratch.h"

#include "tools/pv27-as/AssemblerMain.h"

#include <sstream>
#include <sys/sysmacros.h>

namespace {

struct AsResult {
    int Status;
    std::string Out, Err;
};

AsResult As(const std::vector<std::string>& args)
{
    // The views borrow the strings of args, which the caller keeps alive for the whole call.
    const std::vector<std::string_view> views(args.begin(), args.end());
    std::ostringstream out, err;
    const int status = AssemblerMain(views, out, err);
    return {status, out.str(), err.str()};
}

// A source whose image (4 KiB) and listing are both larger than the limits below.
std::string LargeSource()
{
    std::string source = ".org 2000\n";
    // 256 lines of 8 words make 256 * 16 = 4096 bytes of image.
    for (int line = 0; line < 256; ++line)
        source += ".word 1,2,3,4,5,6,7,8\n";
    return source;
}

} // namespace

class AssemblerOutputs : public ScratchFolder {};

TEST_F(AssemblerOutputs, FailedSaveKeepsTheOldFilesWithOneLineAndStatus1)
{
    WriteBytes(In("a.s"), LargeSource());
    const std::string oldImage = Pattern(300, 1), oldListing = Pattern(200, 2);
    // The second pass adds --list, to show that a failing image also keeps the old listing from
    // being replaced.
    for (const bool listing : {false, true}) {
        // Both old files are written afresh in each pass and stay below the 1024-byte limit, so
        // only the new output can hit it.
        WriteBytes(In("a.bin"), oldImage);
        WriteBytes(In("a.lst"), oldListing);
        std::vector<std::string> args = {In("a.s"), "-o", In("a.bin")};
        if (listing)
            args.insert(args.end(), {"--list", In("a.lst")});
        AsResult run{};
        {
            // The limit holds only inside this block; run is declared outside so that its result
            // can be checked once the limit is gone.
            FileSizeLimit limit(1024);
            ASSERT_TRUE(limit.Active());
            run = As(args);
        }
        EXPECT_EQ(run.Status, 1) << listing;
        // Still one message with --list given: the image's failure is the only one reported.
        EXPECT_EQ(run.Err, "pv27-as: cannot write " + In("a.bin") + ": File too large\n") << listing;
        EXPECT_EQ(ReadBytes(In("a.bin")), oldImage) << listing;
        EXPECT_EQ(ReadBytes(In("a.lst")), oldListing) << listing;
        // The exact list of names also shows that no temporary file is left behind.
        EXPECT_EQ(Names(Folder), (std::vector<std::string>{"a.bin", "a.lst", "a.s"})) << listing;
    }

    const std::string disk = SmallFileSystem("disk");
    if (disk.empty())
        GTEST_SKIP() << "no small file system can be mounted here: the full-disk case is left out";
    WriteBytes(disk + "/a.bin", oldImage);
    // The old image is in place before the disk is filled, so the save has to fail without giving
    // up those bytes.
    FillUp(disk);
    const AsResult run = As({In("a.s"), "-o", disk + "/a.bin"});
    EXPECT_EQ(run.Status, 1);
    EXPECT_EQ(run.Err, "pv27-as: cannot write " + disk + "/a.bin: No space left on device\n");
    EXPECT_EQ(ReadBytes(disk + "/a.bin"), oldImage);
}

TEST_F(AssemblerOutputs, DeviceAndStandardOutputAreWrittenToNotReplaced)
{
    WriteBytes(In("a.s"), ".org 0\n.word 1234\n");
    // /dev/stdout redirected to a file: the listing lands in it, after what is there.
    const std::string out = In("out.txt");
    const int fd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(write(fd, "before\n", 7), 7);
    // On Linux, opening /dev/fd/N for a regular file starts at offset 0, so a plain open and write
    // would run over "before". The expected text has the listing after it.
    const AsResult listed = As({In("a.s"), "-o", In("a.bin"), "--list", "/dev/fd/" + std::to_string(fd)});
    close(fd);
    EXPECT_EQ(listed.Status, 0) << listed.Err;
    EXPECT_EQ(ReadBytes(out), "before\n; " + In("a.s") + "\n     1  0000                  .org 0\n     2  0000  1234            .word 1234\n");

    // Character device 1,7 is /dev/full on Linux: it opens normally and each write fails with
    // ENOSPC. Making the node needs privileges, hence the skip.
    if (mknod(In("full").c_str(), S_IFCHR | 0666, makedev(1, 7)) != 0)
        GTEST_SKIP() << "cannot create device nodes here";
    const AsResult full = As({In("a.s"), "-o", In("full")});
    EXPECT_EQ(full.Status, 1);
    EXPECT_EQ(full.Err, "pv27-as: cannot write " + In("full") + ": No space left on device\n");
    // Renaming a finished file over the path would have left a regular file here.
    EXPECT_TRUE(S_ISCHR(StatOf(In("full")).st_mode));
}

TEST_F(AssemblerOutputs, FolderThatTakesNoNewFileGetsItsFilesInPlace)
{
    WriteBytes(In("a.s"), ".org 0\n.word 1234\n");
    for (const char* name : {"a.bin", "a.lst"}) {
        WriteBytes(In(name), "old");
        // Set by chmod after creation, because the umask could have taken away the write
        // permission the unprivileged run needs.
        ASSERT_EQ(chmod(In(name).c_str(), 0666), 0);
    }
    // Mode 0555 lets files be found and opened but none be created or renamed in the folder.
    ASSERT_EQ(chmod(Folder.c_str(), 0555), 0);
    AsResult run{};
    // The superuser is not held back by permission bits, so the run has to give up those rights
    // for the folder's mode to count.
    if (!WithoutPrivileges([&] { run = As({In("a.s"), "-o", In("a.bin"), "--list", In("a.lst")}); }))
        GTEST_SKIP() << "cannot give up the superuser's rights here";
    EXPECT_EQ(run.Status, 0) << run.Err;
    // The old content was three bytes and the image is two, so a file written in place without
    // being cut to length would fail here.
    EXPECT_EQ(ReadBytes(In("a.bin")), std::string("\x34\x12", 2));
    EXPECT_EQ(ReadBytes(In("a.lst")), "; " + In("a.s") + "\n     1  0000                  .org 0\n     2  0000  1234            .word 1234\n");
}
