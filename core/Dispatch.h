// The derived dispatch: the handler of every one of the 65,536 instruction words, computed from the
// decode tables (Decoder.h) and the operand classes (Srcdst.h) when the program is built. A word
// whose table handler has operand fields gets that handler's template instantiated for the classes
// of its fields; every other word gets the table's handler itself. So one set of handlers serves
// both, and the step costs one table lookup and one call, with no mode-table call per operand.
//
// It is a pure function of the instruction word, not a cache of decoded memory: whatever writes
// memory (the processor, the debugger's edits, a loaded image or state) is seen by the next fetch,
// and nothing needs to be told that memory changed.
#pragma once

#include <array>

#include "Exec.h"

// What the run loop needs to know of a word, beyond its handler.
//
// Plain: a move, arithmetic or logical instruction none of whose fields reaches PC (no PC operand,
// no index word, no result in R7). It returns 0 and changes neither PC, nor the T bit, nor a latch,
// so the loop keeps PC in a host register across it and skips the end of the step.
//
// Flow: returns 0 and changes neither the T bit nor a latch, and leaves an even PC even (branches,
// SOB, MARK, RTS through R0-R6, and the instructions of the plain kind whose fields reach PC without
// writing R7). The loop only reads PC back after it.
//
// Other: anything else (jumps, traps, system instructions, results in R7); the loop ends the step
// as CpuStep does.
// clang-format off
enum class StepKind : uint8_t { Plain, Flow, Other };
// clang-format on

struct DecodedWord {
    Handler Run;
    StepKind Kind;
};

extern const std::array<DecodedWord, 0x10000> DispatchTable;

// The handler that the decode tables reach for word, through the second-level dispatchers.
Handler TableHandler(uint16_t word);

// Runs the handler of Opcode. Same contract as ExecuteOpcode (Decoder.h), which walks the tables.
[[gnu::always_inline]] inline uint16_t ExecuteDecoded() { return DispatchTable[Opcode].Run(); }
