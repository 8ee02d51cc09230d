// The instructions by name, and what their handlers share. A handler works on the run's state
// (Core.h), reads the instruction word from it and returns 0 or the vector through which the step
// then traps. On entry PC points at the word after the instruction.
#pragma once

#include "Operands.h"

// Every instruction of the decode tables (Decoder.h). Those up to Bisb have two operand fields,
// those up to Jsr one, the rest none; the last nine are the tables' second-level dispatchers.
// clang-format off
enum class Op : uint8_t {
    Mov, Cmp, Bit, Bic, Bis, Add, Sub, Movb, Cmpb, Bitb, Bicb, Bisb,
    Clr, Com, Inc, Dec, Neg, Adc, Sbc, Tst, Ror, Rol, Asr, Asl,
    Clrb, Comb, Incb, Decb, Negb, Adcb, Sbcb, Tstb, Rorb, Rolb, Asrb, Aslb,
    Swab, Sxt, Mtps, Mfps, Mul, Div, Ash, Ashc, Xor, Jmp, Jsr,
    Reserved, Halt, Wait, Rti, Bpt, Iot, ResetInstruction, Rtt, Go, StepInstruction,
    Rsel, Mfus, Rcpc, Rcps, Mtus, Wcpc, Wcps,
    TakeBranch, Bne, Beq, Bge, Blt, Bgt, Ble, Bpl, Bmi, Bhi, Blos, Bvc, Bvs, Bcc, Bcs,
    Emt, Trap, Rts, Mark, Sob, ClearCc, SetCc, FloatingPoint,
    LowByte, Group0A, Group0B, Group0C, Group0D, Group8A, Group8B, Group8C, Group8D,
};
// clang-format on

constexpr unsigned TwoFieldOps = unsigned(Op::Bisb) + 1;
constexpr unsigned OneFieldOps = unsigned(Op::Jsr) + 1 - TwoFieldOps;
constexpr unsigned NoFieldOps = unsigned(Op::FloatingPoint) + 1 - TwoFieldOps - OneFieldOps;

constexpr unsigned FieldsOf(Op op)
{
    return unsigned(op) < TwoFieldOps ? 2 : unsigned(op) < TwoFieldOps + OneFieldOps ? 1
                                                                                     : 0;
}

// What an instruction may do besides reading its operands, setting the condition codes and moving
// PC by an even amount: what the run must look at after it before the next instruction follows
// within a stretch (Interpreter.cpp). Every definition states its own beside its code, and the
// run's checks are derived from these statements alone (Variants.h): an instruction that does more
// than its statement says would run on where the run must stop.
struct Effects {
    // Stores into its destination field: into memory unless the field names a register, and into PC
    // (with a value that may be odd) where the field is PC in mode 0.
    bool storesDestination = false;
    // Writes memory other than through its destination field (JSR's push): a write may reach the
    // I/O registers, after which the run looks at the control register.
    bool writesMemory = false;
    // Loads PC with a value that may be odd other than through its destination field: a jump, or a
    // result stored into the register that a register field names.
    bool mayLeavePcOdd = false;
    // May set a latch (WAIT, RESET, the HALT mode's step) or load PSW, and with it the T bit.
    bool changesLatchesOrT = false;
    // Works on bytes: leaves SizeMask at ByteSizeMask, which the next fetch sets back.
    bool leavesByteMask = false;
};

// The definition of instruction O, in the family file it belongs to (ExecDouble.h, ExecSingle.h,
// ExecExtended.h, ExecBranch.h, ExecSystem.h): its Effects as `effects`, and its code as `Run`, a
// template on the dispatch classes of its fields (Operands.h): Run<S, D>(Core&) for two fields,
// Run<D>(Core&) for one, Run(Core&) for none. Run returns 0 or the vector through which the step
// then traps. Every Run is always inlined: its code is then optimised only inside the run, in one
// piece with the fetch before it and the checks after it, never first as a function of its own
// (compiled that way, the run took as many host instructions on the yardstick loop but ran a few
// per cent slower).
template <Op O>
struct Instruction;

// Operand fields of the instruction word.
inline unsigned SourceField(const Core& c) { return (c.opcode >> 6) & 0x3F; }
inline unsigned DestinationField(const Core& c) { return c.opcode & 0x3F; }
inline unsigned RegisterField(const Core& c) { return (c.opcode >> 6) & 7; } // JSR, SOB and the extended set

// N and Z of a result r of width W, as Core::nz holds them.
template <class W>
[[gnu::always_inline]] inline int32_t NZOf(unsigned r)
{
    return W::Signed(r & W::Mask);
}

// N and Z of a signed value of any size.
[[gnu::always_inline]] inline int32_t SignedNZ(int64_t value) { return value < 0 ? -1 : value != 0; }

// N and Z from r, V cleared, C kept: the flags of every move and logical operation.
template <class W>
[[gnu::always_inline]] inline void SetLogicFlags(Core& c, unsigned r)
{
    c.bits &= uint16_t(~FlagV);
    c.nz = NZOf<W>(r);
}
