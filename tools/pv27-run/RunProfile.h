// --profile FILE: where a firmware spends its time. Every step's time units (as the processor
// charges them: 1 at the fast clock, 8 at the slow one, 8 times that after RESET) and every executed
// instruction are counted for the routine PC is in: the rom.sym label at or below PC, or without
// rom.sym the instruction's own address. Steps that execute nothing count apart, as the clock
// stopped or a WAIT.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/Cpu.h"

class SymbolTable;

class RunProfile final : public StepObserver {
public:
    // symbols may be empty; it is read once here.
    explicit RunProfile(const SymbolTable& symbols);

    void BeforeStep() override;
    void AfterStep() override;

    // The table, sorted by time units, most first; ticks is how many ticks ran.
    std::string Text(int64_t ticks) const;

private:
    struct Tally {
        int64_t Units = 0;
        int64_t Instructions = 0;
    };
    // The routines by their start: the labels of the symbols, in address order.
    std::vector<std::pair<uint16_t, std::string>> routines;
    // With routines, one a routine and the first for addresses below them all; else one an address.
    std::vector<Tally> tallies;
    Tally stopped, waiting;
    Tally* step = nullptr; // where the step under way counts
    int32_t cost = 0;

    size_t IndexAt(uint16_t pc) const;
    std::string NameOf(size_t index) const;
};
