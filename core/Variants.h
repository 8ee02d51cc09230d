// The code of each variant (Dispatch.h): the instruction's definition run with the classes of its
// fields, and what the run must look at after it, derived from the definition's Effects.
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

// The Effects of every instruction, by Op.
template <size_t... I>
constexpr std::array<Effects, sizeof...(I)> EffectsTable(std::index_sequence<I...>)
{
    return {Instruction<Op(I)>::effects...};
}
constexpr std::array<Effects, InstructionCount> EffectsTableOfOps =
    EffectsTable(std::make_index_sequence<InstructionCount>());
// The second-level dispatchers after the instructions have no code; the run's labels past the last
// variant ask too, and are never reached.
constexpr Effects EffectsOfOp(Op op)
{
    return unsigned(op) < InstructionCount ? EffectsTableOfOps[unsigned(op)] : Effects{};
}

// The instructions after which the step must look at the latches and the T bit again.
constexpr bool ChangesLatchesOrT(Op op) { return EffectsOfOp(op).changesLatchesOrT; }

// Whether a variant can leave PC odd (when it was even): its instruction may load an odd PC, or its
// destination is of ClassAny, which holds PC in mode 0. Every other variant only reads PC, steps it
// by 2 or moves it by an even amount.
constexpr bool MayLeavePcOdd(Variant v)
{
    return EffectsOfOp(v.op).mayLeavePcOdd || (FieldsOf(v.op) >= 1 && v.destination == ClassAny);
}

// Whether a variant can write anything but a register.
constexpr bool MayWriteMemory(Variant v)
{
    const Effects e = EffectsOfOp(v.op);
    return e.writesMemory || (e.writesDestination && v.destination != ClassRegister);
}

// Whether a variant leaves the size mask of a byte (0xFFFF): then the next fetch sets it back.
constexpr bool SetsByteMask(Op op) { return EffectsOfOp(op).leavesByteMask; }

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
