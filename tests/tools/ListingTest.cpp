/*
 * Runs pv27-dis in-process on small images and checks its listing, error text and status. The
 * fixture derives the image path from the process and the test name; a test writes words there
 * with WriteImage, hands command-line arguments to Dis, and examines the Run that comes back.
 * WriteImage has to come before Dis, since the tool is given a path and not the bytes. The
 * listing, range and bad-input tests share one routine of 16 words.
 */
#include "DebuggerFixture.h"

#include "core/Bus.h"
#include "tools/pv27-dis/DisassemblerMain.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>
#include <unistd.h>

namespace {

class ListingTest : public DebuggerTest {
protected:
    std::string imagePath;

    void SetUp() override
    {
        // The base fixture is set up before the path is made and torn down after the file is
        // removed, so it outlasts the image.
        DebuggerTest::SetUp();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Of this process alone: builds in other folders run the same test at the same time.
        imagePath = (std::filesystem::path(::testing::TempDir()) /
                     ("pv27dis_" + std::to_string(getpid()) + "_" + info->name() + ".bin"))
                        .string();
    }
    void TearDown() override
    {
        // remove() just returns false for a missing file, so a test that failed before writing its
        // image still tears down.
        std::filesystem::remove(imagePath);
        DebuggerTest::TearDown();
    }

    void WriteImage(const std::vector<uint16_t>& words)
    {
        // Opening truncates, so a second call in one test replaces the first image, and an empty
        // list leaves a file of no bytes.
        std::ofstream file(imagePath, std::ios::binary);
        // Low byte first: 0x15C6 goes out as C6 15.
        for (uint16_t w : words)
            file.put(char(w & 0xFF)).put(char(w >> 8));
    }

    struct Run {
        int status;
        std::string out, err;
    };
    static Run Dis(std::vector<std::string> args)
    {
        // The views point into args, which is taken by value and so lives until the call is over.
        // No program name is passed.
        const std::vector<std::string_view> views(args.begin(), args.end());
        std::ostringstream out, err;
        const int status = DisassemblerMain(views, out, err);
        return {status, out.str(), err.str()};
    }
};

// A small routine for RAM: set up the stack, clear a buffer of 16 words, loop, return.
const std::vector<uint16_t> Routine = {
    0x15C6, 0x2800, // mov #2800,sp
    0x15C0, 0x2100, // mov #2100,r0
    0x15C1, 0x0010, // mov #10,r1
    0x0A10,         // clr (r0)+
    0x7E42,         // sob r1,200C
    0x8BF7, 0x0010, // tstb 2024 (relative: 0x2014 + 0x10)
    0x0304,         // beq 201E
    0x09F7, 0x0004, // jsr pc,201E
    0x0087,         // rts pc
    0x0000,         // halt
    0x0007,         // illop
};

TEST_F(ListingTest, ListsARamImageLikeTheDebugWindow)
{
    // Branch targets count words from the following address: 0304 at 2014 gives 2016 + 2*4 = 201E,
    // and 7E42 at 200E goes back two words from 2010 to 200C.
    WriteImage(Routine);
    const Run run = Dis({imagePath, "--base", "2000"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out,
              "2000: 15C6 2800       mov   #2800,sp\n"
              "2004: 15C0 2100       mov   #2100,r0\n"
              "2008: 15C1 0010       mov   #10,r1\n"
              "200C: 0A10            clr   (r0)+\n"
              "200E: 7E42            sob   r1,200C\n"
              "2010: 8BF7 0010       tstb  2024\n"
              "2014: 0304            beq   201E\n"
              "2016: 09F7 0004       jsr   pc,201E\n"
              "201A: 0087            rts   pc\n"
              "201C: 0000            halt\n"
              "201E: 0007            illop\n");
}

TEST_F(ListingTest, Radix8AndARange)
{
    WriteImage(Routine);
    // All the numbers are octal here: the base is 0x2000, --from 0x2009 is rounded down to the
    // word at 0x2008, and --to 0x200E is exclusive, so the sob there is left out.
    const Run run = Dis({imagePath, "--radix", "8", "--base=20000", "--from", "20011", "--to", "20016"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out,
              "020010: 012701 000020         mov   #20,r1\n"
              "020014: 005020                clr   (r0)+\n");
}

TEST_F(ListingTest, TheRegistersShowWhatTheProcessorReads)
{
    std::vector<uint16_t> rom(0x88, 0x1111); // 0x110 bytes at 0x0000
    WriteImage(rom);
    // The range lies inside the image, yet none of its 1111 words may show up: at these addresses
    // the listing takes what the bus returns.
    const Run run = Dis({imagePath, "--from", "100", "--to", "108"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out,
              "0100: 0000            halt\n"
              "0102: 0000            halt\n"
              "0104: 0500            blt   0106\n"
              "0106: 0000            halt\n");
}

TEST_F(ListingTest, BadInputGivesOneLineAndStatus2)
{
    // The routine is 32 bytes long, so at DFF0 it would end at E010, and at the default base 0 it
    // ends at 20, the --from value refused below.
    WriteImage(Routine);
    const std::vector<std::vector<std::string>> bad = {
        {},
        {"/nonexistent/pv27/rom.bin"},
        {imagePath, "--radix", "7"},
        {imagePath, "--radix", "17"},
        {imagePath, "--radix", "x"},
        {imagePath, "--radix"},
        {imagePath, "--base", "2G00"},
        {imagePath, "--base", "12345"},
        {imagePath, "--base", ""},
        {imagePath, "--base", "2001"},
        {imagePath, "--base", "DFF0"}, // the image would reach past 0xE000
        {imagePath, "--base", "E000"},
        {imagePath, "--from", "9", "--radix", "8"}, // addresses follow the radix given anywhere
        {imagePath, "--from", "10", "--to", "8"},   // an empty range lists nothing: a mistake
        {imagePath, "--from", "8", "--to", "8"},
        {imagePath, "--from", "20"}, // past the image's end without --to
        {imagePath, "--bogus", "1"},
        {imagePath, "-x"},
        {imagePath, imagePath},
    };
    for (const auto& args : bad) {
        const Run run = Dis(args);
        std::string shown;
        for (const auto& a : args)
            shown += a + " ";
        EXPECT_EQ(run.status, 2) << shown;
        EXPECT_EQ(run.out, "") << shown;
        EXPECT_TRUE(run.err.starts_with("pv27-dis: ")) << shown << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << shown << run.err;
    }
    // A file that exists but holds no bytes is refused as well.
    WriteImage({});
    EXPECT_EQ(Dis({imagePath}).status, 2);
}

TEST_F(ListingTest, AnImageFillingMemoryUpTo0xE000Fits)
{
    // 0x1000 words from C000 end exactly at E000, the highest end allowed. Without --to the
    // listing runs to the image's end, hence two lines from DFFC.
    WriteImage(std::vector<uint16_t>(0x1000, 0x00A0)); // 8 KiB of nop
    const Run run = Dis({imagePath, "--base", "C000", "--from", "DFFC"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "DFFC: 00A0            nop\nDFFE: 00A0            nop\n");
}

} // namespace
