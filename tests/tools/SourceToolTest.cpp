// The pv27-as command line, and pv27-dis --source: a listing that pv27-as turns back into the
// identical image, for random words, hand-made corner cases and the demo firmware.
#include "DebuggerFixture.h"

#include "toolchain/SourceImageText.h"
#include "tools/pv27-as/AssemblerMain.h"
#include "tools/pv27-dis/DisassemblerMain.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Gives each test a folder of its own and runs both tools in-process. As and Dis return status and
// both output texts; SourceRoundTrip chains Dis with the assembler to check that a source listing
// gives back its image.
class SourceToolTest : public DebuggerTest {
protected:
    fs::path folder;

    void SetUp() override
    {
        DebuggerTest::SetUp();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Of this process alone: builds in other folders run the same test at the same time.
        folder = fs::path(::testing::TempDir()) / ("pv27as_" + std::to_string(getpid()) + "_" + info->name());
        // A folder left by an earlier process with the same number would disturb the checks on
        // Files().
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override
    {
        fs::remove_all(folder);
        DebuggerTest::TearDown();
    }

    // The name may contain folders, as in "parts/row.s"; nothing is created, so it also serves for
    // paths meant not to exist.
    std::string PathOf(const char* name) const { return (folder / name).string(); }

    void WriteFile(const char* name, std::string_view bytes) const
    {
        // The stream is a temporary, so the file is flushed and closed when this statement ends
        // and a tool can read it at once. Folders in the name must exist already; the result of
        // the write is not checked.
        std::ofstream(folder / name, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
    }
    void WriteFile(const char* name, const std::vector<uint8_t>& bytes) const
    {
        // The cast only views the same bytes as char; zero bytes are kept because the length is
        // passed along.
        WriteFile(name, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    }
    std::string ReadFile(const char* name) const
    {
        std::ifstream file(folder / name, std::ios::binary);
        // A file that cannot be opened reads as an empty string, so tests for a missing output ask
        // Files() or fs::exists instead.
        return std::string(std::istreambuf_iterator<char>(file), {});
    }
    // Names directly in the folder only: a subfolder such as "parts" counts as one name, and what
    // it holds is not listed.
    std::vector<std::string> Files() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        // directory_iterator gives no fixed order, and the tests compare with a sorted list.
        std::sort(names.begin(), names.end());
        return names;
    }

    struct Run {
        int status;
        std::string out, err;
    };
    // Both tools' main functions take the arguments and two streams and return a status, so one
    // helper serves them. args is a copy that outlives the views made from it.
    template <typename Main>
    static Run Call(Main main, std::vector<std::string> args)
    {
        const std::vector<std::string_view> views(args.begin(), args.end());
        std::ostringstream out, err;
        const int status = main(views, out, err);
        return {status, out.str(), err.str()};
    }
    static Run As(std::vector<std::string> args) { return Call(AssemblerMain, std::move(args)); }
    static Run Dis(std::vector<std::string> args) { return Call(DisassemblerMain, std::move(args)); }

    // pv27-dis --source of the image file, assembled again.
    SourceImage SourceRoundTrip(const char* image, std::vector<std::string> options = {})
    {
        // The image path and --source go in front of the caller's options, which may add a radix,
        // base or range.
        options.insert(options.begin(), {PathOf(image), "--source"});
        const Run dis = Dis(options);
        // EXPECT rather than ASSERT, because a fatal assertion can only be used in a function that
        // returns void. A failed listing is therefore still assembled.
        EXPECT_EQ(dis.status, 0) << dis.err;
        lastSource = dis.out;
        // The text is assembled straight from memory, without a source file on disk.
        return AssembleSource(dis.out);
    }
    // The listing of the latest SourceRoundTrip, kept for tests that look at its text or show it
    // on failure. Each trip overwrites it.
    std::string lastSource;
};

// The standard fixes the output of mt19937 for a given start value, so a failing run can be
// repeated with the same bytes on any platform. Each byte is the low eight bits of one draw.
std::vector<uint8_t> RandomBytes(size_t count, uint32_t generatorStart)
{
    std::mt19937 generator(generatorStart);
    std::vector<uint8_t> bytes(count);
    for (uint8_t& b : bytes)
        b = uint8_t(generator());
    return bytes;
}

TEST_F(SourceToolTest, WritesTheImageAndTheListing)
{
    WriteFile("a.s", ".org 0\n.word start\nstart: br start\n");
    const Run run = As({PathOf("a.s"), "-o", PathOf("a.bin"), "--list", PathOf("a.lst")});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out + run.err, "");
    // .word start holds the address 0002. br start is 01FF: an offset of -1 word from 0004, the
    // address after it, leads back to 0002. The explicit length keeps the zero byte in the string.
    EXPECT_EQ(ReadFile("a.bin"), std::string("\x02\x00\xFF\x01", 4));
    EXPECT_EQ(ReadFile("a.lst"), "; " + PathOf("a.s") + "\n" +
                                     "     1  0000                  .org 0\n"
                                     "     2  0000  0002            .word start\n"
                                     "     3  0002  01FF            start: br start\n"
                                     "\n"
                                     "Symbols (radix 16):\n"
                                     "name   value  kind      defined\n"
                                     "start  0002  label     " +
                                     PathOf("a.s") + ":3\n");
    EXPECT_EQ(Files(), (std::vector<std::string>{"a.bin", "a.lst", "a.s"})); // no leftovers

    // The options in any order, with "=" too, replacing an older image.
    EXPECT_EQ(As({"--output=" + PathOf("a.bin"), PathOf("a.s")}).status, 0);
    // --help succeeds without a source or an output being named.
    EXPECT_EQ(As({"--help"}).status, 0);
}

TEST_F(SourceToolTest, ErrorsGiveFileLineColumnStatus1AndNoOutput)
{
    // Two faults on separate lines: the first must not stop the assembler from finding the second.
    WriteFile("bad.s", "nop\n1: nop\n  br nowhere\n");
    WriteFile("old.bin", "old");
    const Run run = As({PathOf("bad.s"), "-o", PathOf("old.bin"), "--list", PathOf("bad.lst")});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    const std::string name = PathOf("bad.s");
    // Each message echoes its line with a caret under the column.
    EXPECT_EQ(run.err, name + ":2:1: a label must start with a letter, '_' or '.' (a local label is digits and '$')\n" +
                           "    1: nop\n    ^\n" + name + ":3:6: undefined name nowhere\n" +
                           "      br nowhere\n         ^\n");
    EXPECT_EQ(ReadFile("old.bin"), "old"); // untouched
    // The listing is not written either: bad.lst is absent.
    EXPECT_EQ(Files(), (std::vector<std::string>{"bad.s", "old.bin"}));

    WriteFile("empty.s", "; only a comment\n");
    // A source with no errors but also no bytes counts as a failure, and no empty image is
    // created.
    const Run empty = As({PathOf("empty.s"), "-o", PathOf("empty.bin")});
    EXPECT_EQ(empty.status, 1);
    EXPECT_NE(empty.err.find("writes no bytes"), std::string::npos);
    EXPECT_FALSE(fs::exists(folder / "empty.bin"));

    std::string many;
    for (int i = 0; i < 150; ++i)
        many += "bad\n";
    WriteFile("many.s", many);
    const Run flood = As({PathOf("many.s"), "-o", PathOf("many.bin")});
    EXPECT_EQ(flood.status, 1);
    // Of 150 errors the first 100 are shown, each as message, source line and caret; the one line
    // more is the count of the remaining 50.
    EXPECT_EQ(std::count(flood.err.begin(), flood.err.end(), '\n'), 3 * 100 + 1); // each with its line and caret
    EXPECT_NE(flood.err.find(": 50 more errors not shown"), std::string::npos);
}

TEST_F(SourceToolTest, IncludedFilesOnDiskTheirErrorsAndAnOutputOverAnIncludedFile)
{
    // WriteFile makes no folders, so this has to come before the files in parts.
    fs::create_directories(folder / "parts");
    WriteFile("main.s", ".org 0\n.include \"parts/font.s\"\n.word glyph\n");
    WriteFile("parts/font.s", "glyph:\n.include \"row.s\"\n");
    WriteFile("parts/row.s", ".byte 1F, 11\n");
    const Run run = As({PathOf("main.s"), "-o", PathOf("main.bin"), "--list", PathOf("main.lst")});
    EXPECT_EQ(run.status, 0) << run.err;
    // glyph labels the address where row.s places its two bytes, 0000, so .word glyph adds two
    // zero bytes after 1F 11.
    EXPECT_EQ(ReadFile("main.bin"), std::string("\x1F\x11\x00\x00", 4));
    // The "; " after the row's line begins the line that names the file the listing returns to.
    EXPECT_NE(ReadFile("main.lst").find("     1  0000  1F 11           .byte 1F, 11\n; "), std::string::npos) << ReadFile("main.lst");

    // A fault in an included file names that file; nothing is written.
    WriteFile("parts/row.s", ".byte 1F,\n  .byte 100\n");
    // Numbers are read in radix 16 here, so 100 is 256, one more than a byte holds. The first
    // fault is at column 10, just past the nine characters of its line.
    const Run bad = As({PathOf("main.s"), "-o", PathOf("bad.bin")});
    EXPECT_EQ(bad.status, 1);
    const std::string row = (folder / "parts/row.s").string();
    EXPECT_EQ(bad.err, row + ":1:10: value expected, found the end of the line\n    .byte 1F,\n             ^\n" + row +
                           ":2:9: the value 100 does not fit in a byte\n      .byte 100\n            ^\n");

    // A file that cannot be read is a fault of the .include line.
    WriteFile("lost.s", "nop\n.include \"parts/none.s\"\n");
    // The message names the path as looked up beside lost.s, while file, line and column point to
    // the quoted name in the .include line.
    const Run lost = As({PathOf("lost.s"), "-o", PathOf("lost.bin")});
    EXPECT_EQ(lost.status, 1);
    EXPECT_EQ(lost.err, PathOf("lost.s") + ":2:10: cannot read " + (folder / "parts/none.s").string() +
                            "\n    .include \"parts/none.s\"\n             ^\n");

    // An output over an included file would lose that source.
    WriteFile("parts/row.s", ".byte 1F, 11\n");
    // The command line names only main.s as source; row.s is known as one only through font.s, so
    // the check has to cover files included at any depth used here. It gives status 2, like other
    // misuse of the command line.
    const Run over = As({PathOf("main.s"), "-o", PathOf("parts/row.s")});
    EXPECT_EQ(over.status, 2);
    EXPECT_EQ(over.err, "pv27-as: an output file would replace the source " + row + "\n");
    EXPECT_EQ(ReadFile("parts/row.s"), ".byte 1F, 11\n");
    // Neither bad.bin nor lost.bin is there; main.bin and main.lst come from the first run, the
    // only one that succeeded.
    EXPECT_EQ(Files(), (std::vector<std::string>{"lost.s", "main.bin", "main.lst", "main.s", "parts"}));
}

TEST_F(SourceToolTest, BadCommandLinesGiveOneLineAndStatus2)
{
    WriteFile("a.s", "nop\n");
    // One byte over the limit, and all of it a comment, so that size is the only thing wrong with
    // this source.
    WriteFile("huge.s", std::string(MaxSourceBytes + 1, ';'));
    const std::vector<std::vector<std::string>> cases = {
        {PathOf("huge.s"), "-o", PathOf("x.bin")},
        {},
        {PathOf("a.s")},
        {PathOf("a.s"), "-o"},
        {PathOf("a.s"), "-o", ""},
        {PathOf("a.s"), "-o", PathOf("x.bin"), "-o", PathOf("y.bin")},
        {PathOf("a.s"), PathOf("b.s"), "-o", PathOf("x.bin")},
        {PathOf("a.s"), "-o", PathOf("x.bin"), "--frob"},
        {PathOf("missing.s"), "-o", PathOf("x.bin")},
        {PathOf("a.s"), "-o", PathOf("a.s")},
        {PathOf("a.s"), "-o", PathOf("x.bin"), "--list", PathOf("x.bin")},
    };
    for (const auto& args : cases) {
        const Run run = As(args);
        // The first argument-less case makes the guard necessary: back() on an empty vector is
        // undefined.
        EXPECT_EQ(run.status, 2) << (args.empty() ? "" : args.back());
        EXPECT_TRUE(run.err.starts_with("pv27-as: ")) << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    }
    // A good command line whose output cannot be saved: one line and status 1.
    const Run unsaved = As({PathOf("a.s"), "-o", PathOf("no/such/folder/x.bin")});
    // Status 2 is for a command line or source that cannot be used, status 1 for a run that
    // started properly and then failed to save.
    EXPECT_EQ(unsaved.status, 1);
    EXPECT_EQ(unsaved.err, "pv27-as: cannot write " + PathOf("no/such/folder/x.bin") + ": No such file or directory\n");
    EXPECT_EQ(ReadFile("a.s"), "nop\n");
    // No case created x.bin or y.bin.
    EXPECT_EQ(Files(), (std::vector<std::string>{"a.s", "huge.s"}));
}

// pv27-as --symbols writes the labels in the source's radix; pv27-dis --symbols lists the image
// with a line before each labelled address and names the branch, jump and call targets.
TEST_F(SourceToolTest, SymbolFileAndTheListingThatNamesItsAddresses)
{
    // In radix 8 the mov at 1000 and the jsr at 1010 take four bytes each and the others two,
    // which puts loop at 1004 and print at 1016. The second .org leaves a gap between print's rts
    // and buffer.
    WriteFile("a.s", ".radix 8\n.org 1000\nstart: mov #10,r0\nloop: dec r0\n bne loop\n jsr pc,print\n"
                     " br start\nprint: rts pc\n.org 2000\nbuffer: .blkb 20\n");
    const Run as = As({PathOf("a.s"), "-o", PathOf("a.bin"), "--symbols", PathOf("a.sym")});
    ASSERT_EQ(as.status, 0) << as.err;
    // The header gives the source's name without its folder, and addresses are padded to six octal
    // digits.
    EXPECT_EQ(ReadFile("a.sym"), "; symbols of a.s\n"
                                 ".radix 8\n"
                                 "001000 start\n"
                                 "001004 loop\n"
                                 "001016 print\n"
                                 "002000 buffer\n");

    // The image file starts with the byte for address 1000, so --base has to repeat the source's
    // .org. --to is exclusive: the last word shown is 1020, a zero from the gap, which lists as
    // halt.
    const std::vector<std::string> image = {PathOf("a.bin"), "--radix", "8", "--base", "1000", "--to", "1022"};
    std::vector<std::string> named = image;
    named.insert(named.end(), {"--symbols", PathOf("a.sym")});
    const Run listing = Dis(named);
    ASSERT_EQ(listing.status, 0) << listing.err;
    EXPECT_EQ(listing.err, "");
    EXPECT_EQ(listing.out, "start:\n"
                           "001000: 012700 000010         mov   #10,r0\n"
                           "loop:\n"
                           "001004: 005300                dec   r0\n"
                           "001006: 001376                bne   loop\n"
                           "001010: 004767 000002         jsr   pc,print\n"
                           "001014: 000771                br    start\n"
                           "print:\n"
                           "001016: 000207                rts   pc\n"
                           "001020: 000000                halt\n");
    // Without symbols the listing is as it always was.
    const Run plain = Dis(image);
    // The first colon follows the six digits of the first address, so no label line comes before
    // it.
    EXPECT_EQ(plain.out.find(':'), 6u);
    EXPECT_NE(plain.out.find("001010: 004767 000002         jsr   pc,001016\n"), std::string::npos);
    EXPECT_EQ(plain.out.find("start"), std::string::npos);

    // A malformed line is skipped with one warning; a missing file, or names for a --source
    // listing, end the run.
    WriteFile("bad.sym", ".radix 8\n001004 loop\n001006 two words here\n");
    // 001004 loop is well formed and must still name the target of bne; the line with three words
    // after its address is the one skipped.
    std::vector<std::string> bad = image;
    bad.insert(bad.end(), {"--symbols", PathOf("bad.sym")});
    const Run partly = Dis(bad);
    // The warning goes to the error stream only; the listing is complete and the status stays 0.
    EXPECT_EQ(partly.status, 0);
    EXPECT_EQ(partly.err, "pv27-dis: The symbol file " + PathOf("bad.sym") + " has 1 malformed line, which was skipped.\n");
    EXPECT_NE(partly.out.find("bne   loop"), std::string::npos);
    // In turn: a symbol file that does not exist, --symbols together with --source, and --symbols
    // without a file name.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{PathOf("a.bin"), "--symbols", PathOf("none.sym")},
          std::vector<std::string>{PathOf("a.bin"), "--symbols", PathOf("a.sym"), "--source"},
          std::vector<std::string>{PathOf("a.bin"), "--symbols"}}) {
        const Run run = Dis(args);
        EXPECT_EQ(run.status, 2) << args.back();
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    }
    // The symbol file is a third output: it may not be the image, the listing or the source.
    EXPECT_EQ(As({PathOf("a.s"), "-o", PathOf("b.bin"), "--symbols", PathOf("b.bin")}).status, 2);
    EXPECT_EQ(As({PathOf("a.s"), "-o", PathOf("b.bin"), "--list", PathOf("b.sym"), "--symbols", PathOf("b.sym")}).status, 2);
    EXPECT_EQ(As({PathOf("a.s"), "-o", PathOf("b.bin"), "--symbols", PathOf("a.s")}).status, 2);
    // The refused run must not have touched the source it named as its symbol file.
    EXPECT_EQ(ReadFile("a.s").substr(0, 8), ".radix 8");
}

TEST_F(SourceToolTest, RandomWordsComeBackIdenticalInEveryRadix)
{
    // 8192 bytes are 4096 words from address 0, so the register addresses around 0100 are covered
    // too.
    const std::vector<uint8_t> bytes = RandomBytes(8192, 20261217u);
    WriteFile("random.bin", bytes);
    for (const char* radix : {"16", "8", "10", "12"}) {
        const SourceImage image = SourceRoundTrip("random.bin", {"--radix", radix});
        ASSERT_EQ(ErrorsText(image), "") << radix;
        EXPECT_EQ(image.Base, 0);
        EXPECT_TRUE(image.Bytes == bytes) << "radix " << radix;
    }
    // Mostly instructions: random words are rarely reserved.
    const size_t lines = size_t(std::count(lastSource.begin(), lastSource.end(), '\n'));
    size_t data = 0;
    // Searching on from at + 1 finds each .word once, since matches of this text cannot overlap.
    for (size_t at = lastSource.find(".word"); at != std::string::npos; at = lastSource.find(".word", at + 1))
        ++data;
    EXPECT_GT(lines, 2000u); // 4096 words, many of them extra words of instructions
    // Fewer than a quarter of the lines may be .word. Without this bound a listing made wholly of
    // data would pass the round trip and prove nothing about instructions.
    EXPECT_LT(data * 4, lines);
}

TEST_F(SourceToolTest, WordsWhoseTextMeansOtherWordsStayData)
{
    // clang-format off
    WriteFile("corner.bin", std::vector<uint8_t>{
                                0x08, 0x00,             // 0000 go (mask row): its text gives 000A
                                0x13, 0x00,             // 0002 rcpc (mask row): its text gives 0012
                                0x07, 0x00,             // 0004 illop
                                0xB0, 0x00,             // 0006 set with no flags: "set " needs its space
                                0xC0, 0x15, 0x34, 0x12, // 0008 mov #1234,r0
                                0xC0, 0x15,             // 000A mov # cut off by the end, then an odd byte
                                0x42,
                            });
    // clang-format on
    const SourceImage image = SourceRoundTrip("corner.bin");
    ASSERT_EQ(ErrorsText(image), "") << lastSource;
    // The length is odd, so the final byte needs a .byte line of its own; padding it to a word
    // would give 16.
    EXPECT_EQ(image.Bytes.size(), 15u);
    EXPECT_EQ(ReadFile("corner.bin"), std::string(image.Bytes.begin(), image.Bytes.end()));
    // Text that has to appear somewhere in the listing; the order is not checked. 15C0 stays a
    // .word near the end because only one byte follows where the mov needs a whole operand word.
    const char* expected[] = {"        .radix 16\n", "        .org 0000\n", ".word 0008", ".word 0013", ".word 0007",
                              "        set                             ; 0006\n", "mov #1234,r0", ".word 15C0",
                              ".byte 42"};
    for (const char* text : expected)
        EXPECT_NE(lastSource.find(text), std::string::npos) << text << "\n"
                                                            << lastSource;
}

TEST_F(SourceToolTest, TheRegisterAddressesListTheImageNotTheBus)
{
    // Through the bus 0100-0107 read as the keyboard port, 0, the control register and 0.
    std::vector<uint8_t> bytes(0x110, 0);
    const uint8_t code[] = {0xC0, 0x15, 0x34, 0x12, 0xC0, 0x15, 0x78, 0x56, 0x05, 0x00, 0xA0, 0x00};
    // The code starts at 00FE, so the first mov has its operand 1234 at 0100, the first register
    // address. The twelve bytes end at 010A, inside the 0x110 of the image.
    std::copy(std::begin(code), std::end(code), bytes.begin() + 0xFE);
    WriteFile("io.bin", bytes);
    const SourceImage image = SourceRoundTrip("io.bin");
    ASSERT_EQ(ErrorsText(image), "");
    EXPECT_TRUE(image.Bytes == bytes);
    // The word at 0100 gets a .word line with its own address and is not folded into the mov
    // before it.
    EXPECT_NE(lastSource.find(".word 1234                      ; 0100"), std::string::npos) << lastSource;
}

TEST_F(SourceToolTest, ARamImageAndARange)
{
    const std::vector<uint8_t> bytes = RandomBytes(600, 7u);
    WriteFile("ram.bin", bytes);
    // The source must carry the base in its .org, since the assembler is given nothing but the
    // text.
    const SourceImage whole = SourceRoundTrip("ram.bin", {"--base", "2000"});
    ASSERT_EQ(ErrorsText(whole), "");
    EXPECT_EQ(whole.Base, 0x2000);
    EXPECT_TRUE(whole.Bytes == bytes);

    // A range keeps to the image's own bytes and starts on a word.
    const SourceImage part = SourceRoundTrip("ram.bin", {"--base", "2000", "--from", "2101", "--to", "3000"});
    ASSERT_EQ(ErrorsText(part), "");
    EXPECT_EQ(part.Base, 0x2100);
    EXPECT_TRUE(part.Bytes == std::vector<uint8_t>(bytes.begin() + 0x100, bytes.end()));

    // The range begins past the image's end at 2258, so there is nothing to list, and that is an
    // error rather than an empty source.
    const Run none = Dis({PathOf("ram.bin"), "--base", "2000", "--from", "3000", "--source"});
    EXPECT_EQ(none.status, 2);
    EXPECT_EQ(none.err, "pv27-dis: no byte of the image lies between --from and --to\n");
}

TEST_F(SourceToolTest, TheDemoFirmwareAssemblesAndComesBackIdentical)
{
    // Without PV27_SOURCE_DIR the firmware is looked for under the current folder; if it is not
    // there the test is skipped, not failed.
    const char* sourceDir = std::getenv("PV27_SOURCE_DIR");
    const fs::path demo = fs::path(sourceDir ? sourceDir : ".") / "firmware" / "demo.s";
    if (!fs::exists(demo))
        GTEST_SKIP() << "no " << demo;
    std::ifstream file(demo, std::ios::binary);
    const std::string source(std::istreambuf_iterator<char>(file), {});
    // The path is passed along with the text because .include names are looked up relative to it.
    const SourceImage rom = AssembleSourceFile(source, demo.string(), false); // with its included files
    ASSERT_EQ(ErrorsText(rom), "");
    EXPECT_EQ(rom.Base, 0);
    EXPECT_LE(rom.Bytes.size(), 8192u);
    WriteFile("rom.bin", rom.Bytes);
    // The second source is a single text without includes, labels or macros from the first; only
    // the bytes and the base have to agree.
    const SourceImage again = SourceRoundTrip("rom.bin");
    ASSERT_EQ(ErrorsText(again), "");
    EXPECT_EQ(again.Base, 0);
    EXPECT_TRUE(again.Bytes == rom.Bytes);
}

} // namespace
