// The instruction trace: one line per executed instruction, written while the run slice runs, so
// that two runs can be compared with diff. A line is the instruction's address, its words and its
// disassembly as the debug window writes them, then the registers and flags after it:
//   0108: 15C6 2800       mov   #2800,sp             r0=0000 ... sp=2800 pc=010C psw=00E0 -----
// Numbers are in Radix. Steps that execute nothing (a stopped clock, a WAIT) write no line.
#pragma once

#include "core/Cpu.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

class SymbolTable;

class InstructionTrace final : public StepObserver {
public:
    static constexpr int64_t DefaultLimit = 1'000'000;

    // Takes a run of whole lines; false when they could not be written.
    using Sink = std::function<bool(std::string_view)>;

    // Lines go to sink, in runs of some 64 KB and at Flush. After limit lines one last line says
    // that the limit was reached and the trace writes nothing more. With symbols, targets are
    // named as in the listing.
    explicit InstructionTrace(Sink sink, int64_t limit = DefaultLimit, const SymbolTable* symbols = nullptr);

    void BeforeStep() override;
    void AfterStep() override;

    // Hands what is buffered to the sink. False once any write has failed.
    bool Flush();

    int64_t Lines() const { return lines; }
    bool LimitReached() const { return lines >= limit; }
    bool Failed() const { return failed; }

private:
    Sink sink;
    int64_t limit;
    const SymbolTable* symbols;
    int64_t lines = 0;
    bool pending = false; // BeforeStep began a line that AfterStep ends
    bool failed = false;
    std::string buffer; // whole lines, and the line BeforeStep began at its end
    size_t lineStart = 0;
};
