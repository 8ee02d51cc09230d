// pv27-as .include: included lines assemble as if they stood in place of the .include line,
// found relative to the file that includes them, and every message names the file it concerns.
#include "DebuggerFixture.h"

#include "toolchain/FirmwareAsm.h"

#include <map>
#include <string>
#include <vector>

namespace {

using SourceIncludeTest = DebuggerTest;

// Files in memory; every path asked for is noted.
struct Files {
    std::map<std::string, std::string> texts;
    std::vector<std::string> asked;

    SourceImage Assemble(const std::string& path, bool withListing = false)
    {
        const SourceFileReader read = [this](const std::string& name, std::string& problem) -> std::optional<std::string> {
            asked.push_back(name);
            const auto it = texts.find(name);
            if (it == texts.end()) {
                problem = "cannot read " + name;
                return std::nullopt;
            }
            return it->second;
        };
        return AssembleSourceFile(texts.at(path), path, withListing, read);
    }
};

std::string ErrorsText(const SourceImage& image)
{
    std::string text;
    for (const SourceMessage& e : image.Errors)
        text += e.File + ":" + std::to_string(e.Line) + ":" + std::to_string(e.Column) + ": " + e.Text + "\n";
    return text;
}

TEST_F(SourceIncludeTest, IncludedLabelsAreKnownBeforeAndAfterAndNestedFilesAreFoundBesideTheirIncluder)
{
    Files files;
    files.texts["src/main.s"] = "        .org 100\n"
                                "start:  br sub          ; forward, into the included file\n"
                                "        .include \"lib/a.s\"\n"
                                "        br sub          ; backward\n"
                                "        .word deep, start\n";
    files.texts["src/lib/a.s"] = "sub:    rts pc\n"
                                 "        .INCLUDE \"b.s\" ; beside a.s, not beside main.s\n";
    files.texts["src/lib/b.s"] = "deep:   .word 1234\n";
    const SourceImage image = files.Assemble("src/main.s", true);
    ASSERT_EQ(ErrorsText(image), "");
    EXPECT_EQ(image.Base, 0x100);
    const std::vector<uint8_t> expected = {0x00, 0x01, 0x87, 0x00, 0x34, 0x12, 0xFD, 0x01, 0x04, 0x01, 0x00, 0x01};
    EXPECT_EQ(image.Bytes, expected);
    EXPECT_EQ(files.asked, (std::vector<std::string>{"src/lib/a.s", "src/lib/b.s"}));
    EXPECT_EQ(image.Files, (std::vector<std::string>{"src/main.s", "src/lib/a.s", "src/lib/b.s"}));
    // The listing shows the .include lines and, after each, the lines it took in under their file's
    // name, each with its line number there.
    EXPECT_NE(image.Listing.find("     3                                .include \"lib/a.s\"\n; src/lib/a.s\n     1  0102  0087"),
              std::string::npos)
        << image.Listing;
    EXPECT_NE(image.Listing.find("     1  0104  1234            deep:   .word 1234\n; src/main.s\n     4  0106"),
              std::string::npos)
        << image.Listing;
    EXPECT_NE(image.Listing.find("\nSymbols (radix 16):\nname   value  kind      defined\ndeep   0104  label     src/lib/b.s:1\n"),
              std::string::npos)
        << image.Listing;
    // Each instruction knows the file and line it came from; data has no line of code.
    ASSERT_EQ(image.Lines.size(), 3u);
    const std::pair<uint16_t, std::string> at[] = {{0x100, "src/main.s:2"}, {0x102, "src/lib/a.s:1"}, {0x106, "src/main.s:4"}};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(image.Lines[i].Address, at[i].first);
        EXPECT_EQ(image.Lines[i].File + ":" + std::to_string(image.Lines[i].Line), at[i].second);
    }
}

TEST_F(SourceIncludeTest, ErrorsNameTheFileTheirLineIsIn)
{
    Files files;
    files.texts["m.s"] = "twice:  .word 1\n"
                         "        .include \"font.s\"\n"
                         "        .word nowhere\n";
    files.texts["font.s"] = "; glyphs\n"
                            "        .word 1, nowhere\n"
                            "twice:  .word 2\n";
    const SourceImage image = files.Assemble("m.s");
    EXPECT_EQ(ErrorsText(image), "font.s:2:18: undefined name nowhere\n"
                                 "font.s:3:1: the label twice is already defined on line 1 of m.s\n"
                                 "m.s:3:15: undefined name nowhere\n");
}

TEST_F(SourceIncludeTest, IncludeFaultsAreReportedAtTheIncludeLine)
{
    struct Case {
        const char* what;
        std::map<std::string, std::string> texts;
        const char* errors;
    };
    std::map<std::string, std::string> tooDeep = {{"m.s", ".include \"f1.s\"\n"}};
    for (int k = 1; k <= 9; ++k)
        tooDeep["f" + std::to_string(k) + ".s"] = ".word " + std::to_string(k) + "\n.include \"f" + std::to_string(k + 1) + ".s\"\n";
    const Case cases[] = {
        {"missing file", {{"m.s", ".word 1\n  .include \"dir/none.s\" ; gone\n"}}, "m.s:2:12: cannot read dir/none.s\n"},
        {"itself", {{"m.s", ".include \"./m.s\"\n"}}, "m.s:1:10: \"./m.s\" is already being included here (a file includes itself)\n"},
        {"cycle",
         {{"m.s", ".include \"a.s\"\n"}, {"a.s", "\n.include \"b.s\"\n"}, {"b.s", "x: .include \"a.s\"\n"}},
         "b.s:1:13: \"a.s\" is already being included here (a file includes itself)\n"},
        {"nine deep", tooDeep, "f8.s:2:10: \"f9.s\" would be nested deeper than 8 included files\n"},
        {"no quotes", {{"m.s", ".include font.s\n"}}, "m.s:1:10: a file name in double quotes expected\n"},
        {"no name", {{"m.s", ".include \"\"\n"}}, "m.s:1:10: a file name in double quotes expected\n"},
        {"open", {{"m.s", ".include \"font.s\n"}}, "m.s:1:10: this string has no closing '\"'\n"},
        {"more", {{"m.s", ".include \"font.s\" 2\n"}, {"font.s", ".word 1\n"}}, "m.s:1:19: unexpected text after the directive\n"},
        {"no space", {{"m.s", ".include\"font.s\"\n"}}, "m.s:1:9: space expected after .include\n"},
    };
    for (const Case& c : cases) {
        Files files;
        files.texts = c.texts;
        const SourceImage image = files.Assemble("m.s");
        EXPECT_EQ(ErrorsText(image), c.errors) << c.what;
    }
    // Eight files inside one another are allowed.
    Files files;
    files.texts = tooDeep;
    files.texts["f8.s"] = ".word 8\n";
    const SourceImage image = files.Assemble("m.s");
    EXPECT_EQ(ErrorsText(image), "");
    EXPECT_EQ(image.Bytes.size(), 16u);
}

// Thirty includes of a file that holds thirty includes of a file that holds thirty more would take
// in 27930 files from 4 small ones; taking in stops at 256, without reading on.
TEST_F(SourceIncludeTest, AnIncludeFanOutIsRefusedEarly)
{
    const auto thirty = [](const std::string& name) {
        std::string text;
        for (int k = 0; k < 30; ++k)
            text += ".include \"" + name + "\"\n";
        return text;
    };
    Files files;
    files.texts = {{"m.s", thirty("a.s")}, {"a.s", thirty("b.s")}, {"b.s", thirty("c.s")}, {"c.s", ".byte 1\n"}};
    const SourceImage image = files.Assemble("m.s");
    EXPECT_LE(files.asked.size(), size_t(MaxIncludedFiles) + 1);
    ASSERT_FALSE(image.Errors.empty());
    // The 257th file is named by the 7th line of the 9th b.s: a.s, 8 b.s with 30 c.s each, the 9th
    // b.s and 6 c.s come before it. Every .include read after it is refused the same way.
    EXPECT_EQ(image.Errors[0].File, "b.s");
    EXPECT_EQ(image.Errors[0].Line, 7);
    for (const SourceMessage& e : image.Errors)
        EXPECT_EQ(e.Text, "more than 256 files are included in all; is a file included over and over?");
    EXPECT_EQ(image.Errors.size(), size_t(24 + 21 + 29)); // the rest of that b.s, of a.s and of m.s
}

} // namespace
