// The derived dispatch: the variant of every one of the 65,536 instruction words, computed from the
// decode tables (Decoder.h) and the mode table (Operands.h) when the program is built. A variant is an
// instruction together with the dispatch classes of its fields (Operands.h); the run
// (Interpreter.cpp) has one piece of code for each variant and reaches it with one table lookup and one
// indirect jump.
//
// It is a pure function of the instruction word, not a cache of decoded memory: whatever writes
// memory (the processor, the debugger's edits, a loaded image or state) is seen by the next fetch,
// and nothing needs to be told that memory changed.
#pragma once

#include <array>

#include "Decoder.h"

struct Variant {
    Op op;
    uint8_t source;      // dispatch class of bits 11-6, for two-field instructions
    uint8_t destination; // dispatch class of bits 5-0, for one- and two-field instructions
    bool operator==(const Variant&) const = default;
};

// Variants are numbered by instruction: every pair of classes for each two-field instruction, every
// class for each one-field instruction, then one variant for each instruction without fields.
constexpr unsigned TwoFieldVariantCount = TwoFieldOps * DispatchClassCount * DispatchClassCount;
constexpr unsigned OneFieldVariantCount = OneFieldOps * DispatchClassCount;
constexpr unsigned VariantCount = TwoFieldVariantCount + OneFieldVariantCount + NoFieldOps;

constexpr uint16_t VariantNumber(Variant f)
{
    const unsigned op = unsigned(f.op);
    const unsigned s = DispatchIndexOfClass[f.source], d = DispatchIndexOfClass[f.destination];
    if (op < TwoFieldOps)
        return uint16_t((op * DispatchClassCount + s) * DispatchClassCount + d);
    if (op < TwoFieldOps + OneFieldOps)
        return uint16_t(TwoFieldVariantCount + (op - TwoFieldOps) * DispatchClassCount + d);
    return uint16_t(TwoFieldVariantCount + OneFieldVariantCount + (op - TwoFieldOps - OneFieldOps));
}

constexpr Variant VariantAt(unsigned number)
{
    constexpr unsigned n = DispatchClassCount;
    if (number < TwoFieldVariantCount)
        return {Op(number / (n * n)), DispatchClasses[number / n % n], DispatchClasses[number % n]};
    number -= TwoFieldVariantCount;
    if (number < OneFieldVariantCount)
        return {Op(TwoFieldOps + number / n), DispatchClasses[0], DispatchClasses[number % n]};
    return {Op(TwoFieldOps + OneFieldOps + number - OneFieldVariantCount), DispatchClasses[0], DispatchClasses[0]};
}

// The variant of a word, by the decode tables and the mode table.
constexpr Variant VariantOfWord(uint16_t word)
{
    const Op op = DecodeWord(word);
    const unsigned fields = FieldsOf(op);
    const uint8_t none = DispatchClasses[0];
    return {op, fields == 2 ? DispatchClasses[DispatchClassIndex(word >> 6)] : none,
            fields >= 1 ? DispatchClasses[DispatchClassIndex(word)] : none};
}

// The variant number of every word.
constexpr std::array<uint16_t, 0x10000> DeriveDispatch()
{
    std::array<uint16_t, 0x10000> table{};
    for (uint32_t word = 0; word < 0x10000; ++word)
        table[word] = VariantNumber(VariantOfWord(uint16_t(word)));
    return table;
}

extern const std::array<uint16_t, 0x10000> DispatchTable;
