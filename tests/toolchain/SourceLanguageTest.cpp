// The language of pv27-as beyond the line assembler: constants, expressions, characters, number
// forms, local labels, macros and conditional assembly, each against words assembled by hand.
#include "SourceImageText.h"

#include <gtest/gtest.h>

namespace {

TEST(SourceLanguageTest, EachFeatureGivesTheWordsAssembledByHand)
{
    struct Case {
        const char* source; // assembled at .org 1000 in radix 16
        std::vector<uint16_t> words;
    };
    const Case cases[] = {
        // Constants, forward too where the size does not hang on them.
        {"K = 100\n.word K, K+1", {0x0100, 0x0101}},
        {".equ K, 2*3\n.word K", {0x0006}},
        {".word K\nK = 7", {0x0007}},
        {"mov @#K,r0\nK = 100", {0x17C0, 0x0100}},
        // C's operators and precedence on 16-bit values.
        {".word 1+2*3, (1+2)*3, 7/2, 7%3, -1, ~0F, +5", {7, 9, 3, 1, 0xFFFF, 0xFFF0, 5}},
        {".word 1<<4|3, 0FF&0F, 0F0^0FF, 8000>>0F, 1<<10, 6-2-1", {0x13, 0x0F, 0x0F, 1, 0, 3}},
        {".word 1|2^3&4, 2+3<<1, -(2+3), 10/3*3", {3, 10, 0xFFFB, 0x0F}},
        // A parenthesis holding a register is an addressing mode, any other groups.
        {"mov #-(2+3),r0", {0x15C0, 0xFFFB}},
        {"mov #(1<<4)|3,r0", {0x15C0, 0x0013}},
        {"mov (r1),-(r2)", {0x1262}},
        {"mov (r1)+,@(r2)+", {0x145A}},
        {"mov (2+2)(r1),r0", {0x1C40, 0x0004}},
        {"mov -(r1),(1+1)*2(r2)", {0x1872, 0x0004}},
        {"clr (1000)", {0x0A37, 0xFFFC}}, // relative: target 1000 from 1004
        // Characters, number forms in any radix.
        {".word 'A', ';', '\\n', '\\'', 'Ж'", {0x41, 0x3B, 0x0A, 0x27, 0xC6}},
        {".radix 8\n.word 0x10, 0o10, 10., 10", {0x10, 8, 10, 8}},
        {".word 0x10, 0o10, 10., 10", {0x10, 8, 10, 0x10}},
        // Labels that read as numbers, and local labels between ordinary ones.
        {"add: .word add, beef\nbeef:", {0x1000, 0x1004}},
        {"a: br 1$\n1$: br 1$\nb: br 1$\n1$: nop", {0x0100, 0x01FF, 0x0100, 0x00A0}},
        // Macros: arguments by name, a label before a call, local labels per expansion, nesting.
        {".macro put v, r\nmov #v,r\n.endm\nput 5, r1\nx: put 'A',r2", {0x15C1, 5, 0x15C2, 0x41}},
        {".macro idle\n1$: tst @#100\nbne 1$\n.endm\nidle\nidle", {0x0BDF, 0x0100, 0x02FD, 0x0BDF, 0x0100, 0x02FD}},
        {".macro two a\none a\none a+1\n.endm\n.macro one b\n.word b\n.endm\ntwo 7", {7, 8}},
        // Conditional assembly, nested, with .ifdef and .ifndef.
        {"F = 1\n.if F\n.word 1\n.else\n.word 2\n.endif", {1}},
        {".if 0\n.word 1\n.if 1\n.word 2\n.endif\n.else\n.word 3\n.endif", {3}},
        {"X = 1\n.ifdef X\n.word 1\n.endif\n.ifndef Y\n.word 2\n.endif\n.ifdef Y\n.word 3\n.endif", {1, 2}},
    };
    for (const Case& c : cases) {
        const SourceImage image = AssembleSource(std::string(".org 1000\n") + c.source + "\n");
        EXPECT_EQ(ErrorsText(image), "") << c.source;
        std::vector<uint8_t> expected;
        for (uint16_t w : c.words)
            expected.insert(expected.end(), {uint8_t(w), uint8_t(w >> 8)});
        EXPECT_EQ(image.Bytes, expected) << c.source;
    }
}

TEST(SourceLanguageTest, AWholeSourceWithEveryFeature)
{
    const SourceImage image = AssembleSource(R"(; a small firmware written with every feature
        .radix 16
KEYS    = 0100
.equ    CELLS, 12.                      ; decimal
STACK   = 2000 + 800
        .org 0
        .word start, 0
        .macro  show glyph, cell
        mov     #glyph,r0
        mov     #DISPLAY + 1 + 8*cell,r1
        jsr     pc,copy
        .endm
        .org    108
start:  mov     #STACK,sp
1$:     tst     @#KEYS
        beq     1$
        show    star, 2
        .ifdef  DEBUG
        halt
        .else
        nop
        .endif
        br      start
copy:   mov     #7,r2
1$:     movb    (r0)+,(r1)+
        sob     r2,1$
        rts     pc
star:   .byte   0, 15, 0E, 1F, 0E, 15, 0, CELLS & 0F
DISPLAY = 80
)",
                                             true);
    ASSERT_EQ(ErrorsText(image), "");
    std::vector<uint8_t> expected = Bytes({0x0108, 0x0000});
    expected.resize(0x108, 0);
    for (uint8_t b : Bytes({0x15C6, 0x2800,           // 0108 mov #2800,sp
                            0x0BDF, 0x0100, 0x03FD,   // 010C tst @#100; beq 010C
                            0x15C0, 0x012C,           // 0112 mov #star,r0
                            0x15C1, 0x0091,           // 0116 mov #80+1+8*2,r1
                            0x09F7, 0x0004,           // 011A jsr pc,copy (0122)
                            0x00A0,                   // 011E nop
                            0x01F3,                   // 0120 br start
                            0x15C2, 0x0007,           // 0122 copy: mov #7,r2
                            0x9411, 0x7E82, 0x0087})) // movb (r0)+,(r1)+; sob r2,0126; rts pc
        expected.push_back(b);
    for (uint8_t b : {0x00, 0x15, 0x0E, 0x1F, 0x0E, 0x15, 0x00, 0x0C})
        expected.push_back(b);
    EXPECT_EQ(image.Bytes, expected);
    EXPECT_NE(image.Listing.find("+"), std::string::npos); // the expansion's lines are marked
    EXPECT_NE(image.Listing.find("CELLS    000C  constant  line 4"), std::string::npos) << image.Listing;
}

} // namespace
