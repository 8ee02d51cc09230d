// The code of each variant (Dispatch.h): the instruction's definition run with the classes of its
// fields, and what the run must look at after it, derived from the definition's Effects (Exec.h).
#pragma once

#include <array>
#include <utility>

#include "Dispatch.h"
#include "ExecBranch.h"
#include "ExecDouble.h"
#include "ExecExtended.h"
#include "ExecSingle.h"
#include "ExecSystem.h"

namespace variants {

constexpr unsigned InstructionCount = TwoFieldOps + OneFieldOps + NoFieldOps;

// The Effects of every instruction, by Op: an instruction without a definition, or a definition
// without its Effects, does not compile here.
template <size_t... I>
constexpr std::array<Effects, sizeof...(I)> EffectsOfEach(std::index_sequence<I...>)
{
    return {Instruction<Op(I)>::effects...};
}
inline constexpr std::array<Effects, InstructionCount> EffectsOfOps =
    EffectsOfEach(std::make_index_sequence<InstructionCount>());

constexpr Effects EffectsOf(Op op) { return EffectsOfOps[unsigned(op)]; }

// The instructions after which the step must look at the latches and the T bit again (a trap entry
// is looked at anyway).
constexpr bool ChangesLatchesOrT(Op op) { return EffectsOf(op).changesLatchesOrT; }

// Whether a variant can leave PC odd (when it was even): its instruction says it may, or it stores
// into a destination of ClassAny, which holds PC in mode 0. Every other variant only reads PC,
// steps it by 2 or moves it by an even amount.
constexpr bool MayLeavePcOdd(Variant v)
{
    const Effects e = EffectsOf(v.op);
    return e.mayLeavePcOdd || (e.storesDestination && v.destination == ClassAny);
}

// Whether a variant can write anything but a register: a destination it stores into that is not of
// the register class, or a write of its own.
constexpr bool MayWriteMemory(Variant v)
{
    const Effects e = EffectsOf(v.op);
    return e.writesMemory || (e.storesDestination && v.destination != ClassRegister);
}

// Whether a variant leaves the size mask of a byte: then the next fetch sets it back.
constexpr bool SetsByteMask(Op op) { return EffectsOf(op).leavesByteMask; }

} // namespace variants

// Runs the code of variant K and returns its vector.
template <unsigned K>
[[gnu::always_inline]] inline uint16_t RunVariant(Core& c)
{
    constexpr Variant v = VariantAt(K);
    if constexpr (FieldsOf(v.op) == 2)
        return Instruction<v.op>::template Run<v.source, v.destination>(c);
    else if constexpr (FieldsOf(v.op) == 1)
        return Instruction<v.op>::template Run<v.destination>(c);
    else
        return Instruction<v.op>::Run(c);
}
