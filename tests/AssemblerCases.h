// Lines of assembly and what the line assembler makes of them at a given address and radix: the
// words, or the 0-based caret position where it stops. Kept apart so that any other assembler
// that reads instruction lines the debugger's way can be held to the same cases.
#pragma once

#include <cstdint>
#include <vector>

namespace AssemblerCases {

inline constexpr int Success = -1;

struct AsmCase {
    int radix;
    uint16_t address;
    const char* line;
    std::vector<uint16_t> words; // when the line assembles
    int caret = Success;         // else the 0-based caret position of the error
};

inline const AsmCase AsmCases[] = {
    {16, 0x2000, "mov #1234,r0", {0x15C0, 0x1234}},
    {16, 0x2000, "MOV #1234, R0", {0x15C0, 0x1234}},
    {16, 0x2000, "movb @#2000,-(sp)", {0x97E6, 0x2000}},
    {16, 0x2000, "clr 2014", {0x0A37, 0x0010}},
    {16, 0x2000, "br 20cc", {0x0165}},
    {16, 0x2000, "br 2101", {0x017F}},
    {16, 0x2000, "br 2102", {}, 7},
    {16, 0x2000, "br 1f02", {0x0180}},
    {16, 0x2000, "br 1f01", {}, 7},
    {16, 0x2010, "sob r1,200e", {0x7E42}},
    {16, 0x2010, "sob r1,2014", {}, 11},
    {16, 0x2010, "sob r1,2013", {0x7E40}}, // odd targets round down, as for branches
    {16, 0x2010, "sob r1,200d", {0x7E43}},
    {16, 0x2010, "sob r1,1f94", {0x7E7F}},
    {16, 0x2010, "sob r1,1f92", {}, 11},
    {16, 0x2000, "clear cv", {0x00A3}},
    {16, 0x2000, "set zn", {0x00BC}},
    {16, 0x2000, "set nz", {}, 5},
    {16, 0x2000, "clear CV", {}, 6},
    {16, 0x2000, "clear ", {0x00A0}},
    {16, 0x2000, "clear", {}, 5},
    {16, 0x2000, "go", {0x000A}},
    {16, 0x2000, "step", {0x000E}},
    {16, 0x2000, "illop", {}, 5},
    {16, 0x2000, "haltx", {}, 4},
    {16, 0x2000, "halt  ", {0x0000}},
    {16, 0x2000, "spl 8", {}, 5},
    {16, 0x2000, "spl 7", {0x009F}},
    {16, 0x2000, "mark 3f", {0x0D3F}},
    {16, 0x2000, "mark 40", {}, 7},
    {16, 0x2000, "emt 100", {}, 7},
    {16, 0x2000, "trap ff", {0x89FF}},
    {16, 0x2000, ".word 1234", {0x1234}},
    {16, 0x2000, ".WORD FFFF", {0xFFFF}},
    {16, 0x2000, "jsr pc,@(r5)+", {0x09DD}},
    {16, 0x2000, "mov @(r1),r2", {0x1E42, 0x0000}},
    {16, 0x2000, "mov (r1),r2", {0x1242}},
    {16, 0x2000, "mul 5(r1),r2", {0x70B1, 0x0005}},
    {16, 0x2000, "jmp @5(pc)", {0x007F, 0x0005}},
    {16, 0x2000, "addb r0,r1", {}, 3},
    {16, 0x2000, "mov r0,r1 ;x", {}, 10},
    {16, 0x2000, "mov r1,r9", {}, 7},
    {16, 0x2000, "clr -( r1)", {}, 6},
    {16, 0x2000, "mov #10000,r0", {0x15C0, 0x0000}},
    {16, 0x2000, "  nop", {0x00A0}},
    {16, 0x2000, "", {}},
    {16, 0x2000, "   ", {}},
    {16, 0x2000, "bhis 2004", {0x8601}},
    {16, 0x2000, "blo 2004", {0x8701}},
    {16, 0x2000, "blos 2004", {0x8301}},
    {16, 0x2000, "bhi 2004", {0x8201}},
    {16, 0x2000, "ashc r1,r2", {0x7681}},
    {16, 0x2000, "ash #3,r2", {0x7497, 0x0003}},
    // Source before destination, each relative word from its own address.
    {16, 0x2000, "mov 3000,@2000", {0x1DFF, 0x0FFC, 0xFFFA}},
    {16, 0x2000, "mov r6,r7", {0x1187}},
    {16, 0x2000, "xor r1 , -(pc)", {0x7867}},
    {16, 0x2000, "rts r7", {0x0087}},
    {16, 0x2000, "incb @-(r2)", {0x8AAA}},
    {16, 0x2000, "mtps #0", {0x8D17, 0x0000}},
    // Where the errors stop.
    {16, 0x2000, "xyz r0", {}, 0},
    {16, 0x2000, "  xyz", {}, 2},
    {16, 0x2000, "clr", {}, 3},
    {16, 0x2000, "clr ", {}, 4}, // an empty operand is an error, not r0
    {16, 0x2000, "mov ,r1", {}, 4},
    {16, 0x2000, "clr @", {}, 5},
    {16, 0x2000, "mov #,r0", {}, 5},
    {16, 0x2000, "mov r0 r1", {}, 7},
    {16, 0x2000, "mov r0,", {}, 7},
    {16, 0x2000, "clr (r1", {}, 7},
    {16, 0x2000, "clr (x)", {}, 5},
    {16, 0x2000, "clr -r1", {}, 5},
    {16, 0x2000, "clr 5(r1", {}, 8},
    {16, 0x2000, "jsr r9,(r1)", {}, 4},
    {16, 0x2000, "rts", {}, 3},
    {16, 0x2000, "br", {}, 2},
    {16, 0x2000, "br x", {}, 3},
    {16, 0x2000, "mov @ r0,r1", {}, 5},
    // Radix 8 and 10.
    {8, 0x2000, "mov #177777,r0", {0x15C0, 0xFFFF}},
    {8, 0x2000, "mov #17A,r0", {}, 7}, // a hexadecimal letter ends the number
    {8, 0x2000, "br 020314", {0x0165}},
    {8, 0x2000, "emt 377", {0x88FF}},
    {8, 0x2000, "clr 177777(r1)", {0x0A31, 0xFFFF}},
    {10, 0x2000, "mov #4660,r0", {0x15C0, 0x1234}},
    {10, 0x2000, "br 8396", {0x0165}},
    {10, 0x2000, "emt 255", {0x88FF}},
    {10, 0x2000, "emt 256", {}, 7},
    {10, 0x2000, "mov #1a,r0", {}, 6},
};

} // namespace AssemblerCases
