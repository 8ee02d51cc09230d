// pv27-as as a library: the line assembler's own cases read from a source, labels and forward
// references, every directive, and the errors with their lines and columns.
#include "AssemblerCases.h"
#include "DebuggerFixture.h"
#include "SourceImageText.h"

#include <string>
#include <vector>

using namespace AssemblerCases;

namespace {

using SourceAssemblerTest = DebuggerTest;

TEST_F(SourceAssemblerTest, LineAssemblerCasesGiveTheSameWordsAndColumns)
{
    // Where a source means more than the debugger's edit: ";" starts a comment, and a number too
    // large for a word is refused instead of keeping its low 16 bits.
    struct Difference {
        std::string_view line;
        std::vector<uint16_t> words;
        // Counted from 1; 0 stands for a line that assembles, and words then holds what it gives.
        // In "mov #10000,r0" the number starts at the sixth character, so its error has column 6.
        int column = 0;
    };
    const Difference differences[] = {
        {"mov r0,r1 ;x", {0x1001}},
        {"mov #10000,r0", {}, 6},
        // An out-of-range target is shown at its start, an unknown word at its first letter.
        {"br 2102", {}, 4},
        {"br 1f01", {}, 4},
        {"sob r1,2014", {}, 8},
        {"sob r1,1f92", {}, 8},
        {"illop", {}, 1},
        {"haltx", {}, 1},
        {"addb r0,r1", {}, 1},
    };
    for (const AsmCase& c : AsmCases) {
        // The operand of .radix is decimal whatever radix is in force, hence to_string, while .org
        // is read in the radix just set, so the address has to be spelled in that one.
        const std::string source = ".radix " + std::to_string(c.radix) + "\n.org " +
                                   SourceNumberText(c.address, c.radix) + "\n" + c.line + "\n";
        const SourceImage image = AssembleSource(source);
        std::vector<uint16_t> words = c.words;
        // The caret counts from 0 and columns from 1, so a fault at the very first character gives
        // 1, and 0 stays free to mean success.
        int column = c.caret == Success ? 0 : c.caret + 1;
        for (const Difference& d : differences) {
            // The text alone is matched, so an entry replaces the expectation for that line in
            // whatever radix and at whatever address it is listed.
            if (d.line == c.line) {
                words = d.words;
                column = d.column;
            }
        }
        if (column == 0) {
            EXPECT_EQ(ErrorsText(image), "") << c.line;
            // A case without words writes nothing, so there is no first byte whose address Base
            // could be compared with.
            if (!words.empty()) {
                EXPECT_EQ(image.Base, c.address) << c.line;
            }
            std::vector<uint8_t> expected;
            // A word lies in the image with its low byte first: 1001 becomes 01 10.
            for (uint16_t w : words)
                expected.insert(expected.end(), {uint8_t(w), uint8_t(w >> 8)});
            EXPECT_EQ(image.Bytes, expected) << c.line;
        } else {
            // This has to stop the test when it fails, because Errors[0] is read next. Asking for
            // exactly one error also rules out a second one caused by the first.
            ASSERT_EQ(image.Errors.size(), 1u) << c.line;
            EXPECT_EQ(image.Errors[0].Line, 3) << c.line;
            EXPECT_EQ(image.Errors[0].Column, column) << c.line << " radix " << c.radix;
        }
    }
}

// Without a .radix line the numbers are hexadecimal. The source uses each kind of operand that
// depends on a label: immediate, branch, sob, absolute, relative and data, with names defined both
// above and below their use.
TEST_F(SourceAssemblerTest, LabelsAndForwardReferences)
{
    // sp_top and r1count begin like register names and still are labels. A line of labels alone
    // takes no space, so one, two, sp_top and r1count all have the address 201A.
    const SourceImage image = AssembleSource(R"(        .org 2000
start:  mov #table,r0           ; forward, immediate
        br next                 ; forward branch
back:   clr r1
next:   sob r1,back
        jsr pc,@#start
        mov table+2,r2          ; relative, to an expression
        br .                    ; . is the instruction's own address
table:  .word start, back-start, next
one: two:
sp_top: r1count: .word sp_top-one, two+r1count
)");
    ASSERT_EQ(ErrorsText(image), "");
    EXPECT_EQ(image.Base, 0x2000);
    // table is at 2014. "mov table+2,r2" stands at 200E with its offset word at 2010; the offset
    // counts from 2012, so reaching 2016 takes 0004. "br ." at 2012 counts from 2014 and goes back
    // one word, giving 01FF. The last word is two+r1count, 201A twice, which is 4034.
    EXPECT_EQ(image.Bytes, Bytes({0x15C0, 0x2014, 0x0101, 0x0A01, 0x7E42, 0x09DF, 0x2000, 0x1DC2, 0x0004, 0x01FF,
                                  0x2000, 0x0006, 0x2008, 0x0000, 0x4034}));
}

TEST_F(SourceAssemblerTest, ANameThatReadsAsANumberIsTheLabelWhenOneHasThatName)
{
    // "face" is a label wherever the source defines it, also where the radix makes it a number;
    // "0face" and "0xface" are numbers, and "beef" without a label is one.
    const SourceImage image = AssembleSource(".org 0\nface: .word face, -face, 0face, 0xface, beef\nadd: .word add\n");
    ASSERT_EQ(ErrorsText(image), "");
    // Read as a number, face would give FACE and 0532 in the first two words; as the label at
    // address 0 it gives 0 in both. The first line writes five words, so add, a label here
    // although it is also a mnemonic, is 000A.
    EXPECT_EQ(image.Bytes, Bytes({0x0000, 0x0000, 0xFACE, 0xFACE, 0xBEEF, 0x000A}));
}

// The directives follow one another from 2000, so a wrong size or padding in one shifts all the
// bytes after it. The operand of .radix stays decimal: ".radix 16" means sixteen even while radix
// 8 is in force. Directive names may be in either case, as .RADIX and .Word show.
TEST_F(SourceAssemblerTest, EveryDirective)
{
    const SourceImage image = AssembleSource("        .radix 10\n"
                                             "        .org 8192\n"
                                             "bytes:  .byte 1, 255, -1, -128\n"
                                             "        .ascii \"A\\\"\\\\\", \"b\"\n"
                                             "        .asciz \"\\x41\\n\\0\t\xC0\"\n"
                                             "        .even\n"
                                             "        .word 65535, -1 + 2\n"
                                             "        .blkb 3\n"
                                             "        .even\n"
                                             "        .blkw 2\n"
                                             "        .RADIX 8\n"
                                             "        .Word 177777, 10\n"
                                             "        .radix 16\n"
                                             "        .word ABCD, . - bytes\n"
                                             "        .org 2100\n"
                                             "ram:    .blkw 10\n");
    ASSERT_EQ(ErrorsText(image), "");
    EXPECT_EQ(image.Base, 0x2000); // .org 2100 and .blkw write nothing, and .blkb only a gap
    // .even adds a byte only at an odd address. The strings end before 200E, so the first adds
    // none; .blkb 3 covers 2012 to 2014, so the second fills 2015. The last .word line starts at
    // 201E and bytes is 2000, which gives 1E; counting from the second word's own address would
    // give 20.
    const std::vector<uint8_t> expected = {
        0x01, 0xFF, 0xFF, 0x80,             // .byte
        0x41, 0x22, 0x5C, 0x62,             // .ascii with \" and \\, two strings
        0x41, 0x0A, 0x00, 0x09, 0xC0, 0x00, // .asciz: escapes, a tab and a raw byte, then 0
        0xFF, 0xFF, 0x01, 0x00,             // .word
        0x00, 0x00, 0x00, 0x00,             // .blkb 3, .even
        0x00, 0x00, 0x00, 0x00,             // .blkw 2
        0xFF, 0xFF, 0x08, 0x00,             // radix 8
        0xCD, 0xAB, 0x1E, 0x00,             // radix 16; "." is where the line starts
    };
    EXPECT_EQ(image.Bytes, expected);
}

// The image is one stretch of bytes, from the start of the lowest section that writes something up
// to the last byte written. Sections may come in any order, and the gaps between them are filled
// with zeros.
TEST_F(SourceAssemblerTest, TheImageStartsAtTheLowestSectionThatWrites)
{
    struct Case {
        const char* source;
        uint16_t base;
        std::vector<uint8_t> bytes;
    };
    // With .org 10 written first and .org 4 second, the image starts at 4 and has 13 bytes: the 2,
    // eleven zeros for 5 to F, and the 1 at 10. A section that only reserves space, like var at
    // 2000, does not move the base, though its address can be used. Space reserved after the last
    // written byte, like the final .blkb 5, is left out.
    const Case cases[] = {
        {"nop\n", 0x0000, {0xA0, 0x00}},
        {".org 0\n.blkw 2\n.word 1\n", 0x0000, {0, 0, 0, 0, 1, 0}}, // leading space stays
        {".org 10\n.byte 1\n.org 4\n.byte 2\n", 0x0004, {2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}},
        {".org 2000\nvar: .blkw 1\n.org 0\n.word var\n", 0x0000, {0x00, 0x20}},
        {".org 1FFE\n.word 1\n", 0x1FFE, {1, 0}}, // the last ROM word
        {".org FFFE\n.word 1\n", 0xFFFE, {1, 0}},
        {".org 20\n.blkb 2\n.byte 1\n.blkb 5\n", 0x0020, {0, 0, 1}},
    };
    for (const Case& c : cases) {
        const SourceImage image = AssembleSource(c.source);
        EXPECT_EQ(ErrorsText(image), "") << c.source;
        EXPECT_EQ(image.Base, c.base) << c.source;
        EXPECT_EQ(image.Bytes, c.bytes) << c.source;
    }
    // Comments, labels, an origin and reserved space write no byte, so the image is empty wherever
    // the origin points.
    EXPECT_TRUE(AssembleSource("; nothing\nlabel:\n.org 2000\n.blkw 4\n").Bytes.empty());
}

// Each source holds one fault and has to give one error, so a fault must not raise others at the
// places that depend on it. The table fixes where the error points as well as what it says, since
// both are what a user sees.
TEST_F(SourceAssemblerTest, ErrorsNameLineColumnAndCause)
{
    struct Case {
        const char* source;
        int line;
        int column;
        // The beginning of the message is enough, so a row can leave out the rest where the
        // message goes on after the words that matter.
        const char* text;
    };
    // Branch distances count from the word after the instruction: "br 1000" at 0 is 1000 minus 2,
    // 4094 in decimal, and after a nop it is 4092. A byte takes -128 to 255, so -81, which is
    // -129, is refused and shown as the word FF7F. Where a value is missing at the end of a line,
    // the column is one past its last character: 6 for ".word". A fault inside a macro is reported
    // on the line of the call, with the macro's name added.
    const Case cases[] = {
        {"  18: nop", 1, 3, "a label must start with a letter, '_' or '.'"},
        {"sp: nop", 1, 1, "sp is a register name and cannot be a label"},
        {"  R5:", 1, 3, "R5 is a register name"},
        {".: nop", 1, 1, ". is the location counter and cannot be a label"},
        {"x: nop\nx: nop", 2, 1, "the label x is already defined on line 1"},
        {"  br nowhere", 1, 6, "undefined name nowhere"},
        {"mov #x+,r0\nx:", 1, 8, "value expected after '+'"},
        {"mov r0,-", 1, 9, "value expected after '-'"},
        {"clr -r1", 1, 6, "the register r1 cannot stand where a value is expected"},
        {"mov #12g4,r0", 1, 8, "'g' is not a digit in radix 16"},
        {".radix 8\n.word 8", 2, 7, "'8' is not a digit in radix 8"},
        {".word 10000", 1, 7, "the number 10000 does not fit in 16 bits"},
        {"br 1000", 1, 4, "the branch target is 4094 bytes away (decimal); a branch reaches -256 to +254: use jmp"},
        {"nop\n\tbr 1000 ; a tab is one column", 2, 5, "the branch target is 4092 bytes away"},
        {"sob r1,1000", 1, 8, "the sob target is 4094 bytes away (decimal); sob reaches back 0 to 126 bytes"},
        {"mov r0,r1 junk", 1, 11, "unexpected text after the instruction, found 'junk'"},
        {"frob r0", 1, 1, "unknown mnemonic 'frob'"},
        {"mov r0 r1", 1, 8, "comma expected, found 'r1'"},
        {".org later\nlater:", 1, 6, "this value must not use names defined further down"},
        {".blkb n\nn:", 1, 7, "this value must not use names defined further down"},
        {".byte 100", 1, 7, "the value 100 does not fit in a byte"},
        {".byte -81", 1, 7, "the value FF7F does not fit in a byte"},
        {".byte 1\nnop", 2, 1, "an instruction cannot start at the odd address 0001: the bytes above it have an odd count"},
        {".byte 1\n  .word 1", 2, 3, "a word cannot start at the odd address 0001"},
        {".byte 1\n.blkw 1", 2, 7, "words cannot start at the odd address 0001"},
        {".ascii \"abc", 1, 8, "this string has no closing '\"'"},
        {".ascii \"a\\q\"", 1, 10, "unknown escape"},
        {".ascii \"a\\x4\"", 1, 10, "unknown escape"},
        {".ascii abc", 1, 8, "a string in double quotes expected"},
        {".ascii \"a\" \"b\"", 1, 12, "',' or the end of the line expected"},
        {".foo 1", 1, 1, "unknown directive .foo"},
        {".word#1", 1, 6, "space expected after .word"},
        {".word1 1", 1, 1, "unknown directive .word1"},
        {".word 1 2", 1, 9, "',' or the end of the line expected"},
        {".word 1,", 1, 9, "value expected"},
        {".word", 1, 6, "value expected"},
        {".even x", 1, 7, "unexpected text 'x' after the directive"},
        // Constants, expressions, characters, local labels, macros and conditionals.
        {"x = 1\nx = 2", 2, 1, "the constant x is already defined on line 1"},
        {"x = 1\nx: nop", 2, 1, "the label x is already defined on line 1"},
        {"sp = 1", 1, 1, "sp cannot be given a value"},
        {".equ 5, 1", 1, 6, "a name expected after .equ"},
        {".equ x 1", 1, 8, "',' expected after the name"},
        {"a = b\nb = c\nc = 1", 1, 5, "the value of b is not known here"},
        {".word 1/0", 1, 8, "division by zero"},
        {".word 7%(2-2)", 1, 8, "division by zero"},
        {".word (1+2", 1, 7, "this '(' has no closing ')'"},
        {".word 1<2", 1, 8, "',' or the end of the line expected, found '<2'"},
        {".word 0x", 1, 8, "'x' is not a digit in radix 16"},
        {".word 0o8", 1, 9, "'8' is not a digit in radix 8"},
        {".word 12a.", 1, 10, "'.' is not a digit in radix 16"},
        {"mov #'ab',r0", 1, 6, "a character constant is one character"},
        {"clr (2+3", 1, 5, "this '(' has no closing ')'"},
        {"1$: nop\nx:\nbr 1$", 3, 4, "undefined name 1$"},
        {".macro m a\nnop", 1, 1, ".macro m has no .endm"},
        {".endm", 1, 1, ".endm without .macro"},
        {".macro mov\n.endm", 1, 8, "the macro mov would hide an instruction or directive of that name"},
        {".macro m\n.endm\n.macro m\n.endm", 3, 8, "the macro m is already defined on line 1"},
        {".macro m a\n.endm\nm 1,2", 3, 2, "the macro m takes 1 arguments, not 2"},
        {".macro m\nm\n.endm\nm", 4, 1, "macros nested deeper than 16: does m call itself? (in macro m)"},
        {".macro m\nfrob\n.endm\nm", 4, 1, "unknown mnemonic 'frob' (in macro m)"},
        {".if 1\nnop", 1, 1, "this .if has no .endif"},
        {".endif", 1, 1, ".endif without .if"},
        {".else", 1, 1, ".else without .if"},
        {".if 1\n.else\n.else\n.endif", 3, 1, ".else twice for one .if"},
        {".if later\n.endif\nlater:", 1, 5, "this value must not use names defined further down"},
        {".ifdef\n.endif", 1, 7, "a name expected after .ifdef"},
        {".radix 20", 1, 8, "the radix must be written in decimal, from 8 to 16"},
        {".radix 0A", 1, 8, "the radix must be written in decimal"},
        {".org 10\n.word 1\n.org 10\n.word 2", 4, 1, "this overwrites 0010, already written on line 2"},
        {".org 1FFE\n.word 1,2", 2, 1,
         "the image starts in the ROM at 1FFE and passes its end at 2000 (a ROM image holds at most 8192 bytes)"},
        {".org FFFE\n.word 1,2", 2, 1, "the code passes the end of the address space"},
        {".org FFFE\n.blkw 2", 2, 7, "this passes the end of the address space"},
        {".org FFFE\n.blkw 1\nend:", 3, 1, "the label end lies past the end of the address space"},
    };
    for (const Case& c : cases) {
        const SourceImage image = AssembleSource(c.source);
        // More than one error fails here too, and the source is printed with all of them, which
        // shows which row broke and what followed from the fault.
        ASSERT_EQ(image.Errors.size(), 1u) << c.source << "\n"
                                           << ErrorsText(image);
        EXPECT_EQ(image.Errors[0].Line, c.line) << c.source;
        EXPECT_EQ(image.Errors[0].Column, c.column) << c.source;
        EXPECT_TRUE(image.Errors[0].Text.starts_with(c.text)) << c.source << ": " << image.Errors[0].Text;
    }
}

TEST_F(SourceAssemblerTest, EveryFaultyLineIsReportedOnceAndTheOthersStayInPlace)
{
    // The out-of-range branch and the undefined name show only in the second pass; the lines
    // after them keep the addresses of the first, so nothing else goes wrong.
    const SourceImage image = AssembleSource("        .org 2000\n"
                                             "        br far\n"
                                             "        br near\n"
                                             "        .byte 1, 100\n"
                                             "        .even\n"
                                             "near:   .word undefined\n"
                                             "        .word 1 2\n"
                                             "        br near\n"
                                             "        .org 2400\n"
                                             "far:\n");
    EXPECT_EQ(ErrorsText(image),
              "2:12: the branch target is 1022 bytes away (decimal); a branch reaches -256 to +254: use jmp\n"
              "4:18: the value 100 does not fit in a byte\n"
              "6:15: undefined name undefined\n"
              "7:17: ',' or the end of the line expected, found '2'\n");
}

// A source of nothing but faults keeps its first errors and counts the rest, so that a huge one
// does not take memory for each.
TEST_F(SourceAssemblerTest, OnlyTheFirstErrorsAreKeptAndAllAreCounted)
{
    std::string source;
    // Each line is one fault, an unknown mnemonic, so the number of an error is also the number of
    // its line.
    for (int k = 0; k < 1000; ++k)
        source += "a\n";
    const SourceImage image = AssembleSource(source);
    ASSERT_EQ(image.Errors.size(), MaxKeptErrors);
    EXPECT_EQ(image.ErrorCount, 1000u);
    EXPECT_EQ(image.Errors.front().Line, 1);
    // Together with the line of the front error this shows that the kept ones are the first of the
    // source and not the latest.
    EXPECT_EQ(image.Errors.back().Line, int(MaxKeptErrors));
}

TEST_F(SourceAssemblerTest, ListingShowsAddressWordsAndSource)
{
    // The sample has a string too long for one listing row and a change of radix halfway. Its
    // seven bytes take two rows, five and two, and the second row repeats only the address, 2009.
    // The row for .even shows 200B, the address before the padding, so the words start at 200C,
    // which radix 8 writes as 020014. The symbol table uses the radix in force at the end,
    // although start was defined under radix 16.
    const SourceImage image = AssembleSource("; demo\n"
                                             "        .org 2000\n"
                                             "start:  mov #1234,r0\n"
                                             "        .ascii \"ABCDEFG\"\n"
                                             "\t.even\n"
                                             "        .radix 8\n"
                                             "        .word 1,2,3,4\n",
                                             true);
    ASSERT_EQ(ErrorsText(image), "");
    // Line numbers, then address, data and the line; at the end the symbol table.
    EXPECT_EQ(image.Listing, "     1                        ; demo\n"
                             "     2  2000                          .org 2000\n"
                             "     3  2000  15C0 1234       start:  mov #1234,r0\n"
                             "     4  2004  41 42 43 44 45          .ascii \"ABCDEFG\"\n"
                             "        2009  46 47\n"
                             "     5  200B                  \t.even\n"
                             "     6                                        .radix 8\n" // in the new radix's columns
                             "     7  020014  000001 000002 000003          .word 1,2,3,4\n"
                             "        020022  000004\n"
                             "\n"
                             "Symbols (radix 8):\n"
                             "name   value   kind      defined\n"
                             "start  020000  label     line 3\n");
    EXPECT_TRUE(AssembleSource("nop\n").Listing.empty()); // only when asked for
    // A single fault leaves the listing empty even when it was asked for, also for the lines that
    // did assemble.
    EXPECT_TRUE(AssembleSource("nop\nbad\n", true).Listing.empty());
}

TEST_F(SourceAssemblerTest, LinesEndInLfOrCrLfAndTheLastNeedsNoLineEnd)
{
    // The carriage return must not reach the operand: left on ".word 1" it would be unexpected
    // text after the number. The third line is empty apart from its line end and adds no byte.
    const SourceImage image = AssembleSource("nop\r\n.word 1\r\n\r\n.byte 2");
    ASSERT_EQ(ErrorsText(image), "");
    EXPECT_EQ(image.Bytes, (std::vector<uint8_t>{0xA0, 0x00, 0x01, 0x00, 0x02}));
    // The length is given because the text holds a zero byte; without it the string would end
    // there and the FF after it would never be assembled. The whole run of bytes counts as one
    // unknown word, hence one error, and the message spells unprintable bytes as escapes such as
    // \x01.
    const SourceImage garbage = AssembleSource(std::string("\x01\x02\0\xFF\n", 5));
    ASSERT_EQ(garbage.Errors.size(), 1u);
    EXPECT_TRUE(garbage.Errors[0].Text.starts_with("unknown mnemonic '\\x01\\x02")) << garbage.Errors[0].Text;
}

// AssembleSourceLine takes one instruction with its address and radix and has no labels to look
// up, so each operand must be a number or a register.
TEST_F(SourceAssemblerTest, OneLineAsPvDisChecksIt)
{
    std::vector<uint16_t> words;
    EXPECT_TRUE(AssembleSourceLine("mov 2104,r1", 0x2000, 16, words));
    // The instruction takes 2000 to 2003, so the offset counts from 2004, and 2104 is 0100 away.
    EXPECT_EQ(words, (std::vector<uint16_t>{0x1DC1, 0x0100}));
    EXPECT_TRUE(AssembleSourceLine("br 020314", 0x2000, 8, words));
    // 020314 in radix 8 is 20CC. From 2002 that is CA bytes or 65 words, which goes into the low
    // byte of the branch.
    EXPECT_EQ(words, (std::vector<uint16_t>{0x0165}));
    // "name" is no number in radix 16 and no label can define it, so the line is refused; the same
    // text could assemble in a full source.
    EXPECT_FALSE(AssembleSourceLine("br name", 0x2000, 16, words));
    EXPECT_FALSE(AssembleSourceLine("illop", 0x2000, 16, words));
}

} // namespace
