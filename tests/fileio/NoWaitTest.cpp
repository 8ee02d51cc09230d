// Files where a regular file belongs that are not one: a FIFO with nobody on the other side is never
// waited on, by any read or save, and stays a FIFO; a pipe given to a tool is read as it comes.
#include "FifoGuard.h"
#include "Scratch.h"

#include "fileio/ReadFile.h"
#include "fileio/SaveFile.h"
#include "fileio/SaveStream.h"

namespace {

// One way of reading or saving, and what it says of a FIFO nobody is on the other side of.
struct FifoCase {
    const char* Name;
    std::function<std::string(const std::string&)> Use; // what the call reports
    std::string Expected;
};

std::string ReadOutcome(const ReadResult& read)
{
    switch (read.Status) {
    case ReadStatus::Read: return "read " + std::to_string(read.Bytes.size()) + " bytes";
    case ReadStatus::Missing: return "missing";
    case ReadStatus::NotRegular: return "not regular: " + read.Reason;
    case ReadStatus::Failed: return "failed: " + read.Reason;
    }
    return {};
}

const std::string Bytes = Pattern(100000, 5); // more than a pipe holds

const FifoCase FifoCases[] = {
    {"ReadRegularFile", [](const std::string& p) { return ReadOutcome(ReadRegularFile(p, 4096)); },
     "not regular: It is a FIFO, not a regular file"},
    {"OpenRegularFile",
     [](const std::string& p) {
         const OpenResult opened = OpenRegularFile(p);
         if (opened.Fd >= 0)
             close(opened.Fd);
         return opened.Reason;
     },
     "It is a FIFO, not a regular file"},
    // A tool's input: no writer reads as an empty file.
    {"ReadInputFile", [](const std::string& p) { return ReadOutcome(ReadInputFile(p, 4096)); }, "read 0 bytes"},
    {"SaveFile", [](const std::string& p) { return SaveFile(p, Bytes); }, "It is a FIFO that no program reads"},
    {"SaveFileHead", [](const std::string& p) { return SaveFileHead(p, Bytes); }, "It is a FIFO that no program reads"},
    {"SaveRegularFile", [](const std::string& p) { return SaveRegularFile(p, Bytes); }, "It is a FIFO, not a regular file"},
    {"SaveStream",
     [](const std::string& p) {
         SaveStream stream;
         return stream.Open(p);
     },
     "It is a FIFO that no program reads"},
};

} // namespace

class NoWaitTest : public ScratchFolder {};

TEST_F(NoWaitTest, FifoWithNobodyOnTheOtherSideIsNeverWaitedOn)
{
    for (const FifoCase& c : FifoCases) {
        const std::string path = In(std::string("fifo-") + c.Name);
        FifoGuard fifo(path);
        ASSERT_TRUE(fifo.Made()) << c.Name;
        EXPECT_EQ(c.Use(path), c.Expected) << c.Name;
        EXPECT_FALSE(fifo.Waited()) << c.Name;
        EXPECT_TRUE(fifo.StillAFifo()) << c.Name;
    }
}

// The window's saves take no FIFO even with a reader there: a slow reader would hold the window.
TEST_F(NoWaitTest, RegularSaveRefusesAFifoWithAReaderAndWritesNothing)
{
    const std::string path = In("slot");
    FifoGuard fifo(path);
    const int reader = open(path.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    EXPECT_EQ(SaveRegularFile(path, "state"), "It is a FIFO, not a regular file");
    char byte;
    EXPECT_EQ(read(reader, &byte, 1), 0); // nothing came, and the writer never opened
    close(reader);
    EXPECT_EQ(Names(Folder), std::vector<std::string>{"slot"});
}

// A device: the regular reads refuse it, a tool's input reads it as it comes.
TEST_F(NoWaitTest, DeviceIsRefusedWhereARegularFileBelongs)
{
    EXPECT_EQ(ReadOutcome(ReadRegularFile("/dev/null", 10)), "not regular: It is a device, not a regular file");
    EXPECT_EQ(ReadOutcome(ReadInputFile("/dev/null", 10)), "read 0 bytes");
    EXPECT_EQ(ReadOutcome(ReadInputFile("/dev/zero", 10)), "read 10 bytes");
    EXPECT_EQ(SpecialFileReason("/dev/null"), "It is a device, not a regular file");
    EXPECT_EQ(ReadOutcome(ReadRegularFile(Folder, 10)), "not regular: It is a folder, not a regular file");
    EXPECT_EQ(ReadOutcome(ReadInputFile(Folder, 10)), "not regular: It is a folder, not a regular file");
    EXPECT_EQ(SpecialFileReason(In("nothing")), "");
}

// A shell's <(...) or /dev/stdin: a pipe with its writer is read to its end.
TEST_F(NoWaitTest, ToolInputReadsAPipeWithItsWriter)
{
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    std::thread writer([&] {
        const std::string bytes = Pattern(200000, 6);
        size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = write(ends[1], bytes.data() + done, bytes.size() - done);
            if (n <= 0)
                break;
            done += size_t(n);
        }
        close(ends[1]);
    });
    const ReadResult read = ReadInputFile("/dev/fd/" + std::to_string(ends[0]), 300000);
    writer.join();
    close(ends[0]);
    EXPECT_EQ(ReadOutcome(read), "read 200000 bytes");
    EXPECT_EQ(std::string(read.Bytes.begin(), read.Bytes.end()), Pattern(200000, 6));
    EXPECT_EQ(ReadOutcome(ReadRegularFile(In("missing"), 10)), "missing");
}
