// The derived dispatch: the form of every one of the 65,536 instruction words, computed from the
// decode tables (Decoder.h) and the mode table (Operands.h) when the program is built. A form is an
// instruction together with the dispatch classes of its fields (Operands.h); the run
// (Interpreter.cpp) has one piece of code for each form and reaches it with one table lookup and one
// indirect jump.
//
// It is a pure function of the instruction word, not a cache of decoded memory: whatever writes
// memory (the processor, the debugger's edits, a loaded image or state) is seen by the next fetch,
// and nothing needs to be told that memory changed.
#pragma once

#include <array>

#include "Decoder.h"

struct Form {
    Op op;
    uint8_t source;      // dispatch class of bits 11-6, for two-field instructions
    uint8_t destination; // dispatch class of bits 5-0, for one- and two-field instructions
    bool operator==(const Form&) const = default;
};

// Forms are numbered by instruction: every pair of classes for each two-field instruction, every
// class for each one-field instruction, then one form for each instruction without fields.
constexpr unsigned TwoFieldFormCount = TwoFieldOps * DispatchClassCount * DispatchClassCount;
constexpr unsigned OneFieldFormCount = OneFieldOps * DispatchClassCount;
constexpr unsigned FormCount = TwoFieldFormCount + OneFieldFormCount + NoFieldOps;

constexpr uint16_t FormNumber(Form f)
{
    const unsigned op = unsigned(f.op);
    const unsigned s = DispatchIndexOfClass[f.source], d = DispatchIndexOfClass[f.destination];
    if (op < TwoFieldOps)
        return uint16_t((op * DispatchClassCount + s) * DispatchClassCount + d);
    if (op < TwoFieldOps + OneFieldOps)
        return uint16_t(TwoFieldFormCount + (op - TwoFieldOps) * DispatchClassCount + d);
    return uint16_t(TwoFieldFormCount + OneFieldFormCount + (op - TwoFieldOps - OneFieldOps));
}

constexpr Form FormAt(unsigned number)
{
    constexpr unsigned n = DispatchClassCount;
    if (number < TwoFieldFormCount)
        return {Op(number / (n * n)), DispatchClasses[number / n % n], DispatchClasses[number % n]};
    number -= TwoFieldFormCount;
    if (number < OneFieldFormCount)
        return {Op(TwoFieldOps + number / n), DispatchClasses[0], DispatchClasses[number % n]};
    return {Op(TwoFieldOps + OneFieldOps + number - OneFieldFormCount), DispatchClasses[0], DispatchClasses[0]};
}

// The form of a word, by the decode tables and the mode table.
constexpr Form FormOfWord(uint16_t word)
{
    const Op op = DecodeWord(word);
    const unsigned fields = FieldsOf(op);
    const uint8_t none = DispatchClasses[0];
    return {op, fields == 2 ? DispatchClasses[DispatchClassIndex(word >> 6)] : none,
            fields >= 1 ? DispatchClasses[DispatchClassIndex(word)] : none};
}

// The form number of every word.
constexpr std::array<uint16_t, 0x10000> DeriveDispatch()
{
    std::array<uint16_t, 0x10000> table{};
    for (uint32_t word = 0; word < 0x10000; ++word)
        table[word] = FormNumber(FormOfWord(uint16_t(word)));
    return table;
}

extern const std::array<uint16_t, 0x10000> DispatchTable;
