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
