// The line information pv27-as --lines writes is what the debug adapter reads: every instruction's
// file and line, also in included files, and a breakpoint's line moves on to the next line of code.
#include "fileio/Scratch.h"

#include "dap/LineMap.h"
#include "tools/pv27-as/AssemblerMain.h"

#include <fstream>
#include <sstream>

namespace {

class LineFile : public ScratchFolder {};

TEST_F(LineFile, WrittenByTheAssemblerAndReadByTheAdapter)
{
    WriteBytes(In("main.s"), "        .org 108\n"
                             "start:  mov #1,r0\n"
                             "        .include \"sub.s\"\n"
                             "\n"
                             "        .word 5\n"
                             "        br start\n");
    WriteBytes(In("sub.s"), "        inc r0\n");
    const std::vector<std::string> args = {In("main.s"), "-o", In("main.bin"), "--lines", In("main.lines")};
    // (absolute here; a relative name is tested below)
    const std::vector<std::string_view> views(args.begin(), args.end());
    std::ostringstream out, err;
    ASSERT_EQ(AssemblerMain(views, out, err), 0) << err.str();

    // The files are named as on pv27-as's command line: relative ones are found beside the lines file.
    std::ifstream in(In("main.lines"));
    std::string error;
    const std::optional<Dap::LineMap> lines = Dap::LineMap::Read(in, error, Folder);
    ASSERT_TRUE(lines) << error;
    const Dap::SourceLine* first = lines->At(0x108);
    const Dap::SourceLine* included = lines->At(0x10C);
    ASSERT_TRUE(first && included);
    EXPECT_EQ(first->Line, 2);
    EXPECT_EQ(first->File, Dap::LineMap::NormalPath(In("main.s")));
    EXPECT_EQ(included->Line, 1);
    EXPECT_EQ(included->File, Dap::LineMap::NormalPath(In("sub.s")));
    // Line 4 is empty and line 5 data: a breakpoint there lands on the branch of line 6.
    const auto placed = lines->Place(In("main.s"), 4);
    ASSERT_TRUE(placed);
    EXPECT_EQ(placed->Line, 6);
    EXPECT_EQ(placed->Address, 0x110);
    EXPECT_FALSE(lines->Place(In("main.s"), 7));
    EXPECT_FALSE(lines->HasFile(In("other.s")));
}

TEST_F(LineFile, MalformedLinesAreNamed)
{
    std::string error;
    for (const char* text : {"10G 3 a.s\n", "0108 0 a.s\n", "0108 3\n", "10000 1 a.s\n"}) {
        std::istringstream in(std::string("; comment\n") + text);
        EXPECT_FALSE(Dap::LineMap::Read(in, error)) << text;
        EXPECT_EQ(error, "line 2 is not ADDRESS LINE FILE") << text;
    }
    std::istringstream relative("0108 3 sub/x.s\n");
    const auto found = Dap::LineMap::Read(relative, error = "", "/nowhere/fw");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->At(0x108)->File, "/nowhere/fw/sub/x.s");
    std::istringstream spaced("0108 3 /a folder/with blanks.s\n");
    const auto lines = Dap::LineMap::Read(spaced, error);
    ASSERT_TRUE(lines);
    EXPECT_EQ(lines->At(0x108)->File, "/a folder/with blanks.s");
}

} // namespace
