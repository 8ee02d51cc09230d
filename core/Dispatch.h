// The derived dispatch: the variant of every one of the 65,536 instruction words, computed from the
// decode tables (Decoder.h) and the mode table (Operands.h) when the program is built. A variant is
// an instruction together with the dispatch classes of its fields (Operands.h); the run
// (Interpreter.cpp) has one piece of code for each variant and reaches it with one table lookup and
// one indirect jump.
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

// The general variants: every instruction with each of its fields in the register class or in
// ClassAny, which resolves any field through the mode table. Register-to-register is by far the
// commonest shape in every instruction, so it always has code of its own.
constexpr unsigned GeneralVariantCount = TwoFieldOps * 4 + OneFieldOps * 2 + NoFieldOps;

// The variants with code of their own for a memory class: the ones firmware runs most. Chosen by
// measuring: every variant but the general ones that the calculator's firmware ran while it typed,
// edited and worked out a dozen expressions with its functions, and those of the yardstick loop
// (bench/LoopWords.h); docs/processor.md says how to measure a firmware of your own. A word of any
// other variant runs the general variant, which is a little slower and exactly as right. Each entry
// is instruction, source class, destination class (ClassRegister where a field is absent); classes
// are those of DispatchClasses. The web page and the fuzz targets are built without any
// (PV27_COMPACT_DISPATCH), which keeps the page's module small and the sanitized build quick.
#ifdef PV27_COMPACT_DISPATCH
inline constexpr std::array<Variant, 0> SpecialisedVariants{};
#else
namespace dispatch_classes {
// Rn, (Rn), (Rn)+, -(Rn), #n or (SP)+, X(Rn) or a, and any field.
constexpr uint8_t Rn = ClassRegister, AtRn = ClassDeferred, RnInc = ClassAutoIncrement,
                  DecRn = ClassAutoDecrement, Imm = ClassPopOrImmediate, Idx = ClassIndex, Any = ClassAny;
} // namespace dispatch_classes
  // clang-format off
inline constexpr auto SpecialisedVariants = [] {
    using enum Op;
    using namespace dispatch_classes;
    return std::to_array<Variant>({
        {Mov, Rn, AtRn}, {Mov, Rn, RnInc}, {Mov, Rn, DecRn}, {Mov, Rn, Idx}, {Mov, AtRn, Rn}, {Mov, AtRn, Idx},
        {Mov, RnInc, Rn}, {Mov, RnInc, RnInc}, {Mov, DecRn, Rn}, {Mov, DecRn, Any}, {Mov, Imm, Rn}, {Mov, Imm, RnInc},
        {Mov, Imm, Idx}, {Mov, Imm, Any}, {Mov, Idx, Rn}, {Mov, Idx, Idx}, {Mov, Idx, Any},
        {Cmp, Rn, Imm}, {Cmp, Rn, Idx}, {Cmp, AtRn, AtRn}, {Cmp, AtRn, Imm}, {Cmp, RnInc, Rn}, {Cmp, RnInc, RnInc},
        {Cmp, Imm, Imm}, {Cmp, Idx, Rn}, {Cmp, Idx, Imm}, {Cmp, Idx, Idx},
        {Bit, Imm, Rn}, {Bit, Imm, Any},
        {Bic, Imm, Rn}, {Bic, Imm, Idx}, {Bic, Imm, Any},
        {Bis, Imm, Rn}, {Bis, Imm, Any}, {Bis, Idx, Rn},
        {Add, Rn, DecRn}, {Add, RnInc, Rn}, {Add, DecRn, AtRn}, {Add, Imm, Rn}, {Add, Idx, Rn},
        {Sub, Rn, Idx}, {Sub, DecRn, Rn}, {Sub, Imm, Rn}, {Sub, Imm, AtRn}, {Sub, Idx, Rn}, {Sub, Idx, Idx},
        {Movb, Rn, RnInc}, {Movb, Rn, DecRn}, {Movb, Rn, Idx}, {Movb, AtRn, Rn}, {Movb, RnInc, Rn},
        {Movb, RnInc, RnInc}, {Movb, Imm, AtRn}, {Movb, Imm, RnInc}, {Movb, Idx, Rn}, {Movb, Idx, Idx},
        {Movb, Idx, Any},
        {Cmpb, Rn, AtRn}, {Cmpb, Rn, Idx}, {Cmpb, AtRn, Imm},
        {Bitb, Imm, Idx},
        {Bicb, Rn, Idx}, {Bicb, Imm, Idx},
        {Bisb, Rn, Idx},
        {Clr, Rn, AtRn}, {Clr, Rn, RnInc}, {Clr, Rn, DecRn}, {Clr, Rn, Idx},
        {Inc, Rn, DecRn}, {Inc, Rn, Idx}, {Dec, Rn, Idx},
        {Tst, Rn, RnInc}, {Tst, Rn, DecRn}, {Tst, Rn, Idx},
        {Ror, Rn, Imm}, {Asl, Rn, Idx},
        {Clrb, Rn, AtRn}, {Clrb, Rn, RnInc}, {Clrb, Rn, Idx}, {Incb, Rn, DecRn}, {Tstb, Rn, RnInc}, {Tstb, Rn, Idx},
        {Mul, Rn, Imm}, {Mul, Rn, Idx}, {Div, Rn, Imm}, {Div, Rn, Idx}, {Ash, Rn, Imm},
        {Jmp, Rn, AtRn}, {Jmp, Rn, Idx}, {Jsr, Rn, Idx},
    });
}();
  // clang-format on
#endif

constexpr unsigned VariantCount = GeneralVariantCount + SpecialisedVariants.size();

// Every variant, by instruction: its general variants, then its specialised ones.
inline constexpr std::array<Variant, VariantCount> Variants = [] {
    std::array<Variant, VariantCount> variants{};
    unsigned n = 0;
    for (unsigned op = 0; op < TwoFieldOps + OneFieldOps + NoFieldOps; ++op) {
        const unsigned fields = FieldsOf(Op(op));
        for (uint8_t source : {ClassRegister, ClassAny})
            for (uint8_t destination : {ClassRegister, ClassAny})
                if ((fields == 2 || source == ClassRegister) && (fields >= 1 || destination == ClassRegister))
                    variants[n++] = {Op(op), source, destination};
        for (const Variant& f : SpecialisedVariants)
            if (f.op == Op(op))
                variants[n++] = f;
    }
    return variants;
}();

constexpr Variant VariantAt(unsigned number) { return Variants[number]; }

namespace dispatch_detail {

constexpr uint8_t General(uint8_t c) { return c == ClassRegister ? ClassRegister : ClassAny; }

// How well variant f fits a field pair of these classes: -1 not at all (a class of its own that is
// not the field's), else 2 for the source's own class plus 1 for the destination's own class, so
// that a variant of both classes wins over one with either field general, and that over the general
// variant.
constexpr int Fit(Variant f, uint8_t source, uint8_t destination)
{
    if ((f.source != source && f.source != General(source)) ||
        (f.destination != destination && f.destination != General(destination)))
        return -1;
    return 2 * (f.source == source) + (f.destination == destination);
}

// The variant of every instruction with fields for each pair of field classes (as indexes into
// DispatchClasses), by one pass over the variants, and the one variant of each instruction without
// fields. Cheap enough for any compiler's limit on constant evaluation.
struct VariantChoice {
    std::array<std::array<std::array<uint16_t, DispatchClassCount>, DispatchClassCount>, TwoFieldOps + OneFieldOps>
        ofClasses{};
    std::array<uint16_t, TwoFieldOps + OneFieldOps + NoFieldOps> ofInstruction{};
};

inline constexpr VariantChoice Choice = [] {
    VariantChoice choice;
    std::array<std::array<std::array<int8_t, DispatchClassCount>, DispatchClassCount>, TwoFieldOps + OneFieldOps>
        best{};
    for (auto& pairs : best)
        for (auto& fits : pairs)
            fits.fill(-1);
    for (unsigned n = 0; n < VariantCount; ++n) {
        const Variant f = Variants[n];
        const unsigned op = unsigned(f.op);
        if (f == Variant{f.op, ClassRegister, ClassRegister})
            choice.ofInstruction[op] = uint16_t(n);
        if (FieldsOf(f.op) == 0)
            continue;
        for (unsigned s = 0; s < DispatchClassCount; ++s)
            for (unsigned d = 0; d < DispatchClassCount; ++d) {
                const uint8_t source = FieldsOf(f.op) == 2 ? DispatchClasses[s] : ClassRegister;
                const int fit = Fit(f, source, DispatchClasses[d]);
                if (fit > best[op][s][d]) {
                    best[op][s][d] = int8_t(fit);
                    choice.ofClasses[op][s][d] = uint16_t(n);
                }
            }
    }
    return choice;
}();

} // namespace dispatch_detail

// The variant number of a word, by the decode tables and the mode table.
constexpr uint16_t VariantNumberOfWord(uint16_t word)
{
    const Op op = DecodeWord(word);
    if (FieldsOf(op) == 0)
        return dispatch_detail::Choice.ofInstruction[unsigned(op)];
    return dispatch_detail::Choice.ofClasses[unsigned(op)][DispatchClassIndex(word >> 6)][DispatchClassIndex(word)];
}

constexpr Variant VariantOfWord(uint16_t word) { return VariantAt(VariantNumberOfWord(word)); }

// The variant number of every word.
constexpr std::array<uint16_t, 0x10000> DeriveDispatch()
{
    std::array<uint16_t, 0x10000> table{};
    for (uint32_t word = 0; word < 0x10000; ++word)
        table[word] = VariantNumberOfWord(uint16_t(word));
    return table;
}

extern const std::array<uint16_t, 0x10000> DispatchTable;
