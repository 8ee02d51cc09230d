// The processor's yardstick: a small program of 36 words that loops 10,000 x 1,000 times over
// moves, adds, byte reads, a data-dependent branch, a subroutine call, MUL, ASH and SOB. It uses no
// I/O and no traps and writes only one stack word, so the same words run unchanged on any PDP-11
// simulator driven from its own console (for one: cpu 11/03 with EIS, loaded at octal 1000 by
// deposit commands, run without throttling), which makes whole processes comparable side by side.
//
// Store the words straight into Memory from LoopAddress, set PC = LoopAddress, start the clock
// (ControlRegister 0x0500, as a reset leaves it; everything else may stay as ClearMachine leaves
// it) and call CpuStep exactly LoopInstructionCount times: 3 + 10000 x (17 x 1000 + 3) + 1 = 170,030,004 instructions, the last being the final HALT.
// Afterwards R0 = 0xA67D, R1 = 0x0247, R2 = 0x0002, R3 = 0x04B4, R4 = R5 = 0, SP = 0x2800, the
// condition codes are clear, the HALT has entered HALT mode with CPC = 0x023E, and the stack word at
// 0x27FE holds 0x022C (the return address of the last JSR). Any other end state means that the run
// measured something else.
#pragma once

#include <cstdint>
#include <cstdio>
#include <iterator>
#include <string>

#include "core/Def.h"

namespace LoopBench {

constexpr uint16_t LoopAddress = 0x0200; // octal 1000, in the ROM image
constexpr int64_t LoopInstructionCount = 170'030'004;

// Octal addresses in the comments, for comparison with a console that works in octal.
// clang-format off
constexpr uint16_t LoopWords[36] = {
    0x15C6, 0x2800, // 1000  mov #24000,sp     stack top 0x2800, in RAM for every RAM size
    0x0A00,         // 1004  clr r0            checksum
    0x15C5, 0x2710, // 1006  mov #23420,r5     outer count 10000
    0x15C4, 0x03E8, // 1012  mov #1750,r4      inner count 1000 (outer loop starts here)
    0x15C1, 0x0242, // 1016  mov #1102,r1      table address (inner loop starts here)
    0x1442,         // 1022  mov (r1)+,r2
    0x6442,         // 1024  add (r1)+,r2
    0x9443,         // 1026  movb (r1)+,r3     0311 sign-extends to 177711
    0xE0C2,         // 1030  sub r3,r2
    0x6102,         // 1032  add r4,r2
    0x2080,         // 1034  cmp r2,r0
    0x0402,         // 1036  bge 1044          taken in most iterations, not all
    0x6080,         // 1040  add r2,r0
    0x0102,         // 1042  br 1050
    0xE080,         // 1044  sub r2,r0
    0x0A80,         // 1046  inc r0
    0x09F7, 0x0012, // 1050  jsr pc,1076
    0x7097, 0x0005, // 1054  mul #5,r2         product in r2:r3
    0x74D7, 0xFFFD, // 1060  ash #-3,r3
    0x60C0,         // 1064  add r3,r0
    0x7F15,         // 1066  sob r4,1016
    0x00C0,         // 1070  swab r0
    0x7F59,         // 1072  sob r5,1012
    0x0000,         // 1074  halt              the last instruction counted
    0x7900,         // 1076  xor r4,r0         subroutine
    0x0087,         // 1100  rts pc
    0x14E5, 0x58D1, 0x00C9, // 1102  table: 012345, 054321, 000311
};
// clang-format on

// Puts the words in place and points PC at them, with the clock running as after a reset; the rest
// of the machine is left as it is.
inline void LoadLoop()
{
    ControlRegister.SetWord(0x0500);
    for (unsigned i = 0; i < std::size(LoopWords); ++i) {
        Memory[LoopAddress + 2 * i] = uint8_t(LoopWords[i]);
        Memory[LoopAddress + 2 * i + 1] = uint8_t(LoopWords[i] >> 8);
    }
    PC.SetWord(LoopAddress);
}

// Empty when the machine is in the end state above, else what differs.
inline std::string LoopEndStateError()
{
    struct Expected {
        const char* Name;
        uint16_t Actual, Wanted;
    };
    const uint16_t stackWord = uint16_t(Memory[0x27FE] | (Memory[0x27FF] << 8));
    // clang-format off
    const Expected checks[] = {
        {"R0", R0.Word(), 0xA67D},         {"R1", R1.Word(), 0x0247},   {"R2", R2.Word(), 0x0002},
        {"R3", R3.Word(), 0x04B4},         {"R4", R4.Word(), 0x0000},   {"R5", R5.Word(), 0x0000},
        {"SP", SP.Word(), 0x2800},         {"CPC", CPC, 0x023E},        {"word at 0x27FE", stackWord, 0x022C},
        {"condition codes before the HALT", uint16_t(CPS & 0x000F), 0},
        {"PSW in HALT mode", PSW, HaltModeBit}, // the HALT vector's PSW word is 0
    };
    // clang-format on
    std::string error;
    char text[96];
    for (const Expected& check : checks) {
        if (check.Actual == check.Wanted)
            continue;
        std::snprintf(text, sizeof text, "%s%s = 0x%04X, expected 0x%04X", error.empty() ? "" : "; ", check.Name,
                      check.Actual, check.Wanted);
        error += text;
    }
    return error;
}

} // namespace LoopBench
