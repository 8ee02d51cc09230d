// What the processor's next step will do, worked out from the machine before it runs and without
// changing anything: whether it executes an instruction, which one, the data it reads and writes,
// and the vector it traps through. The debugger's watchpoints, trap stops and call stack are built
// on it, so that the processor's run itself needs no hook.
//
// Data accesses are the operands, the pointers of the deferred modes, the stack words of JSR, RTS,
// MARK, RTI, RTT and of a trap entry, the vector words of a trap or HALT, and MFUS and MTUS. The
// instruction's own words are not: its fetch, its index words, the immediate of #n and the
// address of @#a are the instruction stream. Writes through the stream (into #n) are data.
#pragma once

#include "core/Exec.h"

#include <cstdint>

struct MemoryAccess {
    uint16_t Address = 0;
    uint8_t Size = 2; // bytes: 1 or 2
    bool Write = false;
};

struct StepPreview {
    bool Executes = false;         // false on a stopped clock and during a WAIT
    uint16_t Pc = 0;               // the instruction's address (or where a HALT request stops the program)
    Op Instruction = Op::Reserved; // Op::Halt also for a HALT request
    uint16_t Vector = 0;           // the trap that ends the step (its own, or the trace trap); 0 for none
    bool TraceTrap = false;        // Vector is the trace trap's
    uint16_t ReturnAddress = 0;    // JSR: the address after it (what the linkage register receives)
    uint16_t Target = 0;           // JMP and JSR: where they go
    static constexpr int MostAccesses = 12;
    int AccessCount = 0;
    MemoryAccess Accesses[MostAccesses];

    // Whether any access of the given kind touches first..last.
    bool Touches(uint16_t first, uint16_t last, bool reads, bool writes) const;
};

StepPreview PreviewStep();
// After the step: adds the trap entry's two pushes, whose addresses depend on what the instruction
// did to SP.
void FinishPreview(StepPreview& preview);
