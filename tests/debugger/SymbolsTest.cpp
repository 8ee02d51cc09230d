// The symbol file: reading it line by line (good, malformed, radix lines, comments), writing it as
// pv27-as does, files that are missing, unreadable or too large, and names in the disassembly.
#include "DebuggerFixture.h"
#include "FifoGuard.h"

#include "debugger/Pdp11dis.h"
#include "debugger/Symbols.h"

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

using SymbolsTest = DebuggerTest;

TEST_F(SymbolsTest, ReadsEntriesRadixLinesAndComments)
{
    int malformed = -1;
    const SymbolTable table = ParseSymbols("; symbols of demo.s\n"
                                           "0108 start\r\n"
                                           "\n"
                                           "  2000\tmarker   ; kept across power-off\n"
                                           "0108 also_start\n"
                                           ".radix 8\n"
                                           "177776 top\n"
                                           ".radix 10\n"
                                           "16 sixteen\n",
                                           malformed);
    EXPECT_EQ(malformed, 0);
    EXPECT_EQ(table.Size(), 5u);
    EXPECT_EQ(table.Find("start"), 0x0108);
    EXPECT_EQ(table.Find("marker"), 0x2000);
    EXPECT_EQ(table.Find("top"), 0xFFFE);
    EXPECT_EQ(table.Find("sixteen"), 16);
    EXPECT_EQ(table.Find("Start"), std::nullopt); // names keep their case
    ASSERT_NE(table.NamesAt(0x0108), nullptr);
    EXPECT_EQ(*table.NamesAt(0x0108), (std::vector<std::string>{"start", "also_start"}));
    EXPECT_EQ(table.NameAt(0x0108), "start");
    EXPECT_EQ(table.NameAt(0x010A), "");
    EXPECT_EQ(LabelLineText(*table.NamesAt(0x0108)), "start: also_start:");
}

TEST_F(SymbolsTest, SkipsAndCountsEveryMalformedLine)
{
    const char* const bad[] = {
        "10000 too_high", // above 0xFFFF
        "01G8 bad_digit", // no digit of radix 16
        "0108",           // no name
        "0108 9lives",    // a name starts with a letter, "_" or "."
        "0108 na-me",     // no such name character
        "0108 two names", // a third field
        "name 0108",      // the fields swapped
        ".radix 7",       // radix out of range
        ".radix",         // radix missing
        "0200 dup",       // the second "dup"
        "\x01\x02\x03",   // garbage
        "00000000000000000000000 long_address",
    };
    std::string text = "0100 dup\n";
    for (const char* line : bad)
        text.append(line).append("\n");
    text.append("0300 fine\n").append(300, 'x').append(" \n");
    int malformed = 0;
    const SymbolTable table = ParseSymbols(text, malformed);
    EXPECT_EQ(malformed, int(std::size(bad)) + 1);
    EXPECT_EQ(table.Size(), 2u);
    EXPECT_EQ(table.Find("dup"), 0x0100);
    EXPECT_EQ(table.Find("fine"), 0x0300);
    // A radix line that failed leaves the radix as it was.
    EXPECT_EQ(ParseSymbols(".radix 7\n0010 a\n", malformed).Find("a"), 0x10);
    // A name of the longest length is taken, a longer one is not.
    EXPECT_EQ(ParseSymbols("0002 " + std::string(MaxSymbolNameLength, 'n'), malformed).Size(), 1u);
    EXPECT_EQ(ParseSymbols("0002 " + std::string(MaxSymbolNameLength + 1, 'n'), malformed).Size(), 0u);
    EXPECT_EQ(malformed, 1);
}

TEST_F(SymbolsTest, WrittenTextReadsBackSortedInItsRadix)
{
    const std::vector<SymbolEntry> entries = {{0x2000, "marker"}, {0x0108, "start"}, {0x0004, "vectors"}, {0x0108, "entry"}};
    const std::string octal = SymbolFileText(entries, 8, "symbols of demo.s");
    EXPECT_EQ(octal, "; symbols of demo.s\n"
                     ".radix 8\n"
                     "000004 vectors\n"
                     "000410 start\n"
                     "000410 entry\n"
                     "020000 marker\n");
    EXPECT_EQ(SymbolFileText({{0x0108, "start"}}, 16), ".radix 16\n0108 start\n");
    for (int radix : {8, 10, 16}) {
        int malformed = -1;
        const SymbolTable table = ParseSymbols(SymbolFileText(entries, radix), malformed);
        EXPECT_EQ(malformed, 0) << radix;
        for (const SymbolEntry& entry : entries)
            EXPECT_EQ(table.Find(entry.Name), entry.Address) << entry.Name << " in radix " << radix;
        EXPECT_EQ(*table.NamesAt(0x0108), (std::vector<std::string>{"start", "entry"}));
    }
}

TEST_F(SymbolsTest, FilesMissingUnreadableTooLargeOrPartlyBad)
{
    // Of this process alone: builds in other folders run the same test at the same time.
    const std::filesystem::path folder =
        std::filesystem::path(::testing::TempDir()) / ("pv27_symbols_" + std::to_string(getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder / "a_folder.sym");
    const auto write = [&](const char* name, const std::string& text) {
        std::ofstream(folder / name, std::ios::binary) << text;
        return (folder / name).string();
    };

    const SymbolFile missing = ReadSymbolFile((folder / "none.sym").string());
    EXPECT_TRUE(missing.Missing);
    EXPECT_EQ(SymbolFileWarning("none.sym", missing), "");

    const SymbolFile folderFile = ReadSymbolFile((folder / "a_folder.sym").string());
    EXPECT_TRUE(folderFile.Table.Empty());
    EXPECT_EQ(SymbolFileWarning("a_folder.sym", folderFile),
              "The symbol file a_folder.sym cannot be read; the debugger shows no names.");

    // A FIFO that nobody writes: the debugger, pv27-run and pv27-dis never wait on it.
    {
        FifoGuard fifo((folder / "fifo.sym").string());
        const SymbolFile fifoFile = ReadSymbolFile((folder / "fifo.sym").string());
        EXPECT_FALSE(fifo.Waited());
        EXPECT_TRUE(fifoFile.Table.Empty());
        EXPECT_EQ(SymbolFileWarning("rom.sym", fifoFile),
                  "The symbol file rom.sym is a FIFO, not a regular file, and was not read; the debugger shows no names.");
    }

    const std::string huge = write("huge.sym", std::string(MaxSymbolFileSize + 1, '\n'));
    const SymbolFile large = ReadSymbolFile(huge);
    EXPECT_TRUE(large.Table.Empty());
    EXPECT_NE(SymbolFileWarning("huge.sym", large).find("is larger than 4 MB"), std::string::npos);
    // Exactly the limit is read.
    EXPECT_TRUE(ReadSymbolFile(write("limit.sym", std::string(MaxSymbolFileSize, '\n'))).Problem.empty());

    const SymbolFile partly = ReadSymbolFile(write("partly.sym", "0108 start\nrubbish\n\xff\xfe\n0200 next\n"));
    EXPECT_EQ(partly.Table.Size(), 2u);
    EXPECT_EQ(SymbolFileWarning("rom.sym", partly), "The symbol file rom.sym has 2 malformed lines, which were skipped.");
    EXPECT_EQ(SymbolFileWarning("rom.sym", ReadSymbolFile(write("one.sym", "x\n"))),
              "The symbol file rom.sym has 1 malformed line, which was skipped.");
    std::filesystem::remove_all(folder);
}

// Branch, jump and call targets are named, and so are the addresses of data: absolute operands and
// the targets of relative ones. Immediate numbers, index offsets and unnamed addresses stay as they
// were, and without symbols every line is as before.
TEST_F(SymbolsTest, DisassemblyNamesTheAddressesOfTargetsAndData)
{
    SymbolTable symbols;
    symbols.Add(0x2100, "print_text");
    symbols.Add(0x2000, "loop");
    symbols.Add(0x2200, "table");
    symbols.Add(0x2400, "count");
    struct Case {
        std::vector<uint16_t> words;
        const char* named;
        const char* plain;
    };
    const Case cases[] = {
        {{0x09F7, 0x00FA}, "pc,print_text", "pc,2100"},              // jsr pc,print_text (relative)
        {{0x09DF, 0x2100}, "pc,@#print_text", "pc,@#2100"},          // jsr pc,@#print_text
        {{0x005F, 0x2000}, "@#loop", "@#2000"},                      // jmp @#loop
        {{0x0077, 0x01FA}, "table", "2200"},                         // jmp table (relative)
        {{0x007F, 0x01FA}, "@table", "@2200"},                       // jmp @table: the pointer's name
        {{0x01FE}, "loop", "2000"},                                  // br loop
        {{0x03FE}, "loop", "2000"},                                  // beq loop
        {{0x7E42}, "r1,loop", "r1,2000"},                            // sob r1,loop
        {{0x0180}, "1F04", "1F04"},                                  // br to no name
        {{0x15C0, 0x2100}, "#2100,r0", "#2100,r0"},                  // mov #2100,r0: a number, not an address
        {{0x1DC0, 0x01FA}, "table,r0", "2200,r0"},                   // mov table,r0 (relative)
        {{0x0A9F, 0x2400}, "@#count", "@#2400"},                     // inc @#count
        {{0x0BDF, 0x2400}, "@#count", "@#2400"},                     // tst @#count
        {{0x8A9F, 0x2400}, "@#count", "@#2400"},                     // incb @#count
        {{0x17C0, 0x2400}, "@#count,r0", "@#2400,r0"},               // mov @#count,r0
        {{0x15DF, 0x2400, 0x2200}, "#2400,@#table", "#2400,@#2200"}, // mov #2400,@#table
        {{0x17DF, 0x2400, 0x2200}, "@#count,@#table", "@#2400,@#2200"},
        {{0x0AB7, 0x03FA}, "count", "2400"},              // inc count (relative)
        {{0x0ABF, 0x03FA}, "@count", "@2400"},            // inc @count: the pointer's name
        {{0x0AB7, 0x03FC}, "2402", "2402"},               // inc to no name
        {{0x1C40, 0x2400}, "2400(r1),r0", "2400(r1),r0"}, // mov 2400(r1),r0: an offset, not an address
        {{0x09C1}, "pc,r1", "pc,r1"},                     // jsr pc,r1: a register
    };
    for (const Case& c : cases) {
        for (size_t i = 0; i < c.words.size(); ++i)
            PutWord(uint16_t(0x2002 + 2 * i), c.words[i]);
        EXPECT_EQ(DisassembleInstruction(0x2002, &symbols).Operands, c.named) << std::hex << c.words[0];
        EXPECT_EQ(DisassembleInstruction(0x2002).Operands, c.plain) << std::hex << c.words[0];
        EXPECT_EQ(DisassembleInstruction(0x2002, &symbols).Next, DisassembleInstruction(0x2002).Next);
    }
}

} // namespace
