/*
 * Tests the line assembler, its scanner helpers and the storing of its words. A test puts text in
 * AsmLine and an address in EffectiveAddress, calls AssembleLine, and reads the result from
 * AsmWords, AsmWordCount and AsmPos. These are shared globals, so inputs are set again before each
 * line. AsmPos is 0 after success and otherwise the position of the fault, counted from 1. A value
 * reader can be passed in to resolve names in operands, and StoreWord then writes words at
 * EffectiveAddress and moves it on.
 */
#include "AssemblerCases.h"
#include "DebuggerFixture.h"

#include "core/Bus.h"
#include "debugger/Pdp11dis.h"

#include <cctype>
#include <map>
#include <string>
#include <vector>

using namespace AssemblerCases;

namespace {

using AssemblerTest = DebuggerTest;

TEST_F(AssemblerTest, CasesTable)
{
    for (const AsmCase& c : AsmCases) {
        SetRadix(c.radix);
        EffectiveAddress = c.address;
        AsmLine = c.line;
        const AsmError error = AssembleLine();
        // Success in the caret field marks a line that must assemble. Other carets count from 0
        // while AsmPos counts from 1, hence the subtraction below; a failed line must also leave
        // no words counted.
        if (c.caret == Success) {
            EXPECT_EQ(AsmPos, 0) << '"' << c.line << "\" radix " << c.radix << ": " << AsmErrorText(error);
            EXPECT_EQ(error, AsmError::None) << c.line;
            EXPECT_EQ(std::vector<uint16_t>(AsmWords, AsmWords + AsmWordCount), c.words) << c.line;
        } else {
            EXPECT_EQ(AsmPos - 1, c.caret) << '"' << c.line << "\" radix " << c.radix;
            EXPECT_NE(error, AsmError::None) << c.line;
            EXPECT_EQ(AsmWordCount, 0) << c.line;
        }
        EXPECT_EQ(EffectiveAddress, c.address) << c.line; // assembling moves nothing
    }
}

TEST_F(AssemblerTest, ErrorKindsNameTheFault)
{
    // The kind depends on how far the scan got: "addb" matches "add" and then lacks its space, and
    // the minus of "clr -r1" can only begin -(Rn), so a parenthesis is missing.
    struct Case {
        const char* line;
        AsmError error;
    };
    // clang-format off
    const Case cases[] = {
        {"foo", AsmError::UnknownMnemonic},     {"illop", AsmError::NotAssemblable},
        {"addb r0,r1", AsmError::SpaceExpected}, {"clr ", AsmError::OperandExpected},
        {"rts x", AsmError::RegisterExpected},  {"br x", AsmError::NumberExpected},
        {"mov r0 r1", AsmError::CommaExpected}, {"clr -r1", AsmError::OpenParenExpected},
        {"clr (r1", AsmError::CloseParenExpected}, {"spl 8", AsmError::OutOfRange},
        {"nop x", AsmError::TrailingText},
    };
    // clang-format on
    for (const Case& c : cases) {
        AsmLine = c.line;
        EXPECT_EQ(AssembleLine(), c.error) << c.line;
        EXPECT_STRNE(AsmErrorText(c.error), AsmErrorText(AsmError::None));
    }
}

TEST_F(AssemblerTest, OnlyTheFirst64CharactersCount)
{
    // 3 + 61 characters fill the limit of 64, so "garbage" is cut off and AsmLine itself is
    // shortened. With one space less, the "g" is character 64, survives the cut and is reported at
    // that position.
    AsmLine = "nop" + std::string(61, ' ') + "garbage";
    AssembleLine();
    EXPECT_EQ(AsmPos, 0);
    EXPECT_EQ(AsmLine.size(), 64u);
    AsmLine = "nop" + std::string(60, ' ') + "garbage";
    AssembleLine();
    EXPECT_EQ(AsmPos, 64);
}

TEST_F(AssemblerTest, StoreWordPatchesRomAndRamButNoRegisterAndNothingBeyondRam)
{
    SetRamSize(MinRamSize);
    // Known words in memory at the register addresses: they must survive, and so must the
    // registers checked at the end, since a store there has to reach neither.
    PutWords(0x0100, {0x1111, 0x2222, 0x3333, 0x4444});
    ControlRegister.SetWord(0x0500);
    // With the smallest RAM, 0x27FE is the last word and 0x2800 the first address beyond it.
    const uint16_t addresses[] = {0x1000, 0x0000, 0x27FE, 0x0100, 0x0102, 0x0104, 0x0106, 0x2800, 0xDFFE, 0xFFFE};
    for (uint16_t a : addresses) {
        EffectiveAddress = a;
        StoreWord(0xBEEF);
        // The address moves on even when the word is dropped, so a run of stores stays in step. It
        // wraps at 16 bits: 0xFFFE is followed by 0x0000.
        EXPECT_EQ(EffectiveAddress, uint16_t(a + 2));
    }
    EXPECT_EQ(WordAt(0x1000), 0xBEEF);
    EXPECT_EQ(WordAt(0x0000), 0xBEEF);
    EXPECT_EQ(WordAt(0x27FE), 0xBEEF);
    EXPECT_EQ(WordAt(0x0100), 0x1111);
    EXPECT_EQ(WordAt(0x0102), 0x2222);
    EXPECT_EQ(WordAt(0x0104), 0x3333);
    EXPECT_EQ(WordAt(0x0106), 0x4444);
    EXPECT_EQ(WordAt(0x2800), 0);
    EXPECT_EQ(WordAt(0xDFFE), 0);
    EXPECT_EQ(ControlRegister.Word(), 0x0500);
    EXPECT_EQ(ZeroCell.Word(), 0);
    EXPECT_EQ(KeyboardPort.Word(), 0);
}

TEST_F(AssemblerTest, AnInstructionOnTheLastRamWordLosesOnlyItsExtraWord)
{
    SetRamSize(MinRamSize);
    EffectiveAddress = 0x27FE;
    // This takes two words, 0x15C0 and 0x1234; the second would go to 0x2800, past the end of RAM,
    // and is dropped.
    AsmLine = "mov #1234,r0";
    AssembleLine();
    ASSERT_EQ(AsmPos, 0);
    EffectiveAddress = 0x27FE;
    for (int i = 0; i < AsmWordCount; ++i)
        StoreWord(AsmWords[i]);
    EXPECT_EQ(WordAt(0x27FE), 0x15C0);
    EXPECT_EQ(WordAt(0x2800), 0);
}

// A reader that knows a few names, reads hexadecimal digits, and "name+n" / "-n" expressions.
class TestReader : public AsmValueReader {
public:
    // The transparent comparison lets find take a string_view without building a string.
    std::map<std::string, uint16_t, std::less<>> names;
    // True for a last pass, where an unknown name is an error and ranges are checked; false for a
    // first pass, where it reads as 0.
    bool final = true;

    // Returns the number of characters read, or 0 when no value starts at pos, which counts from
    // 1. For "table+2" with table at 0x3000 it gives 0x3002 and returns 7.
    int ReadValue(std::string_view line, int pos, uint16_t& value) const override
    {
        const size_t start = size_t(pos - 1);
        size_t i = start;
        int sign = 1;
        if (i < line.size() && line[i] == '-') {
            sign = -1;
            ++i;
        }
        uint32_t v = 0;
        const size_t termStart = i;
        while (i < line.size() && (std::isalnum(static_cast<unsigned char>(line[i])) || line[i] == '_'))
            ++i;
        const std::string_view term = line.substr(termStart, i - termStart);
        // A lone minus is no value. Returning 0 lets the assembler read "-(r1)" as autodecrement,
        // while "-2(r1)" becomes an index of 0xFFFE.
        if (term.empty())
            return 0;
        // Names go first, and a number must begin with a decimal digit, so a word such as "far" is
        // never taken for hexadecimal.
        if (const auto it = names.find(term); it != names.end())
            v = it->second;
        else if (std::isdigit(static_cast<unsigned char>(term[0])))
            v = uint32_t(TextToNumber(term, 16));
        else if (final)
            return 0;
        if (i < line.size() && line[i] == '+') {
            size_t j = i + 1;
            while (j < line.size() && std::isxdigit(static_cast<unsigned char>(line[j])))
                ++j;
            v += uint32_t(TextToNumber(line.substr(i + 1, j - i - 1), 16));
            i = j;
        }
        // The sign covers the whole sum, so "-2+1" gives -3.
        value = uint16_t(sign * int(v));
        return int(i - start);
    }
    bool CheckRanges() const override { return final; }
};

TEST_F(AssemblerTest, AReaderSuppliesValuesForNamesWithTheSameSyntax)
{
    TestReader reader;
    reader.names = {{"loop", 0x2000}, {"count", 0x0010}, {"table", 0x3000}, {"sp_top", 0x2800}, {"far", 0x4000}};
    struct Case {
        const char* line;
        std::vector<uint16_t> words;
        int caret = Success;
    };
    // At 0x2000 a plain address becomes an offset from the PC after the extra word: "clr table+2"
    // stores 0x3002 - 0x2004 = 0x0FFE. A branch that is too far puts the caret after the name it
    // read, an unknown name puts it at the name's start.
    const Case cases[] = {
        {"br loop", {0x01FF}},
        {"mov #count,r0", {0x15C0, 0x0010}},
        {"clr table(r1)", {0x0A31, 0x3000}},
        {"clr table+2", {0x0A37, 0x0FFE}},
        {"mov sp_top,sp", {0x1DC6, 0x07FC}}, // a name that begins like a register stays a name
        {"mov -2(r1),r0", {0x1C40, 0xFFFE}},
        {"clr -(r1)", {0x0A21}},
        {"sob r1,loop", {0x7E41}},
        {"mov 10,r0", {0x1DC0, 0xE00C}},
        {"mov r1 , @#loop", {0x105F, 0x2000}},
        {"br far", {}, 6},
        {"br nowhere", {}, 3},
        {"mov r1x,r0", {}, 4},
    };
    for (const Case& c : cases) {
        EffectiveAddress = 0x2000;
        AsmLine = c.line;
        AssembleLine(&reader);
        if (c.caret == Success) {
            EXPECT_EQ(AsmPos, 0) << c.line;
            EXPECT_EQ(std::vector<uint16_t>(AsmWords, AsmWords + AsmWordCount), c.words) << c.line;
        } else {
            EXPECT_EQ(AsmPos - 1, c.caret) << c.line;
        }
    }
}

TEST_F(AssemblerTest, AFirstPassReaderSkipsRangeChecksAndStillCountsWords)
{
    TestReader reader;
    // Address 0 is out of reach for a branch at 0x2000, so "br later" passes only because
    // CheckRanges is false. The word counts must already be right, since they do not depend on the
    // values.
    reader.final = false; // unknown names read as 0
    // clang-format off
    const std::pair<const char*, int> cases[] = {
        {"br later", 1}, {"emt later", 1}, {"mov later,later", 3}, {"mov #later,r0", 2}, {"sob r1,later", 1},
    };
    // clang-format on
    for (const auto& [line, count] : cases) {
        EffectiveAddress = 0x2000;
        AsmLine = line;
        AssembleLine(&reader);
        EXPECT_EQ(AsmPos, 0) << line;
        EXPECT_EQ(AsmWordCount, count) << line;
    }
    // Source lines may be longer than the debugger's edit.
    AsmLine = "mov #count" + std::string(70, ' ') + ",r0";
    // The line has 84 characters. The cut at 64 would lose ",r0", so success shows that it does
    // not apply when a reader is given.
    AssembleLine(&reader);
    EXPECT_EQ(AsmPos, 0);
}

TEST_F(AssemblerTest, ScannerOperations)
{
    // Positions count from 1: "A" is at 3, the comma at 6 and "c" at 8. A failed match leaves
    // AsmPos where it was, and AcceptComma also takes the blanks on both sides, going from 5 to 8.
    AsmLine = "  Ab , c";
    AsmPos = 1;
    EXPECT_TRUE(SkipSpaces());
    EXPECT_FALSE(SkipSpaces());
    EXPECT_EQ(AsmPos, 3);
    EXPECT_FALSE(AcceptChar('a')); // case matters
    EXPECT_FALSE(MatchText("abc"));
    EXPECT_EQ(AsmPos, 3);
    EXPECT_TRUE(MatchText("ab"));
    EXPECT_EQ(AsmPos, 5);
    EXPECT_TRUE(AcceptComma());
    EXPECT_EQ(AsmPos, 8);
    EXPECT_FALSE(MatchText("cd")); // the line ends first
    EXPECT_TRUE(MatchText("c"));
    // AsmPos is now one past the end, where the helpers must report no match.
    EXPECT_FALSE(AcceptChar('c'));
    EXPECT_EQ(FindName(RegisterTable), nullptr);

    AsmLine = "R7";
    AsmPos = 1;
    const MnemonicRow* reg = FindName(RegisterTable);
    ASSERT_NE(reg, nullptr);
    EXPECT_EQ(reg->Value, 7);

    AsmLine = "12fg";
    AsmPos = 1;
    // ParseNumber returns the number of digits and stores the value at AsmWords[AsmWordCount],
    // here index 1. It stops at "g", so the second call finds no digit, returns 0 and does not
    // move.
    AsmWordCount = 1;
    EXPECT_EQ(ParseNumber(), 3);
    EXPECT_EQ(AsmWords[1], 0x12F);
    EXPECT_EQ(AsmWordCount, 1); // stored, not counted
    EXPECT_EQ(ParseNumber(), 0);
    EXPECT_EQ(AsmPos, 4);
}

} // namespace
