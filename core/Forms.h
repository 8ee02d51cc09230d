// The handler of each form (Dispatch.h): the instruction's template instantiated for the classes of
// its fields.
#pragma once

#include "Dispatch.h"
#include "ExecBranch.h"
#include "ExecDouble.h"
#include "ExecExtended.h"
#include "ExecSingle.h"
#include "ExecSystem.h"

namespace forms {

// The instructions after which the step must look at the latches and the T bit again: the only
// ones that can set a latch or load PSW with T (a trap entry is looked at anyway).
constexpr bool ChangesLatchesOrT(Op op)
{
    using enum Op;
    return op == Halt || op == Wait || op == Rti || op == Rtt || op == ResetInstruction || op == Go ||
           op == StepInstruction || op == Mfus || op == Mtus;
}

// Whether a form can leave PC odd (when it was even): a result stored into a register of ClassAny or
// chosen by the register field, a jump, SOB and RTS. Every other form only reads PC, steps it by 2
// or moves it by an even amount.
constexpr bool MayLeavePcOdd(Form f)
{
    using enum Op;
    if (FieldsOf(f.op) == 2)
        return f.destination == ClassAny;
    if (FieldsOf(f.op) == 1)
        return f.destination == ClassAny || f.op == Mul || f.op == Div || f.op == Ash || f.op == Ashc ||
               f.op == Xor || f.op == Jmp || f.op == Jsr;
    return f.op == Sob || f.op == Rts;
}

// Whether a form can write anything but a register: a memory field it stores into, or JSR's push.
constexpr bool MayWriteMemory(Form f)
{
    using enum Op;
    const Op op = f.op;
    if (op == Cmp || op == Bit || op == Cmpb || op == Bitb || op == Tst || op == Tstb || op == Mtps ||
        op == Mul || op == Div || op == Ash || op == Ashc || op == Jmp || FieldsOf(op) == 0)
        return false;
    return op == Jsr || f.destination != ClassRegister;
}

// Whether a form leaves the size mask of a byte (0xFFFF): then the next fetch sets it back.
constexpr bool SetsByteMask(Op op)
{
    using enum Op;
    return (op >= Movb && op <= Bisb) || (op >= Clrb && op <= Aslb) || op == Mtps || op == Mfps;
}

// clang-format off
template <Op O> struct TwoField;
template <> struct TwoField<Op::Mov> : MovOp {};
template <> struct TwoField<Op::Cmp> : CompareOp<WordWidth> {};
template <> struct TwoField<Op::Bit> : BitTestOp<WordWidth> {};
template <> struct TwoField<Op::Bic> : BitClearOp<WordWidth> {};
template <> struct TwoField<Op::Bis> : BitSetOp<WordWidth> {};
template <> struct TwoField<Op::Add> : AddOp {};
template <> struct TwoField<Op::Sub> : SubOp {};
template <> struct TwoField<Op::Movb> : MovbOp {};
template <> struct TwoField<Op::Cmpb> : CompareOp<ByteWidth> {};
template <> struct TwoField<Op::Bitb> : BitTestOp<ByteWidth> {};
template <> struct TwoField<Op::Bicb> : BitClearOp<ByteWidth> {};
template <> struct TwoField<Op::Bisb> : BitSetOp<ByteWidth> {};

template <Op O> struct OneField;
template <> struct OneField<Op::Clr> : ClrOp {};
template <> struct OneField<Op::Com> : ComOp {};
template <> struct OneField<Op::Inc> : IncOp {};
template <> struct OneField<Op::Dec> : DecOp {};
template <> struct OneField<Op::Neg> : NegOp {};
template <> struct OneField<Op::Adc> : AdcOp {};
template <> struct OneField<Op::Sbc> : SbcOp {};
template <> struct OneField<Op::Tst> : TstOp {};
template <> struct OneField<Op::Ror> : RorOp {};
template <> struct OneField<Op::Rol> : RolOp {};
template <> struct OneField<Op::Asr> : AsrOp {};
template <> struct OneField<Op::Asl> : AslOp {};
template <> struct OneField<Op::Clrb> : ClrbOp {};
template <> struct OneField<Op::Comb> : CombOp {};
template <> struct OneField<Op::Incb> : IncbOp {};
template <> struct OneField<Op::Decb> : DecbOp {};
template <> struct OneField<Op::Negb> : NegbOp {};
template <> struct OneField<Op::Adcb> : AdcbOp {};
template <> struct OneField<Op::Sbcb> : SbcbOp {};
template <> struct OneField<Op::Tstb> : TstbOp {};
template <> struct OneField<Op::Rorb> : RorbOp {};
template <> struct OneField<Op::Rolb> : RolbOp {};
template <> struct OneField<Op::Asrb> : AsrbOp {};
template <> struct OneField<Op::Aslb> : AslbOp {};
template <> struct OneField<Op::Swab> : SwabOp {};
template <> struct OneField<Op::Sxt> : SxtOp {};
template <> struct OneField<Op::Mtps> : MtpsOp {};
template <> struct OneField<Op::Mfps> : MfpsOp {};
template <> struct OneField<Op::Mul> : MulOp {};
template <> struct OneField<Op::Div> : DivOp {};
template <> struct OneField<Op::Ash> : AshOp {};
template <> struct OneField<Op::Ashc> : AshcOp {};
template <> struct OneField<Op::Xor> : XorOp {};
template <> struct OneField<Op::Jmp> : JmpOp {};
template <> struct OneField<Op::Jsr> : JsrOp {};
// clang-format on

template <Op O>
[[gnu::always_inline]] inline uint16_t RunNoField(Core& c)
{
    using enum Op;
    // clang-format off
    if constexpr (IsBranch(O)) return Branch<O>(c);
    else if constexpr (O == Reserved) return ::Reserved(c);
    else if constexpr (O == Halt) return ::Halt(c);
    else if constexpr (O == Wait) return ::Wait(c);
    else if constexpr (O == Rti) return ::Rti(c);
    else if constexpr (O == Bpt) return ::Bpt(c);
    else if constexpr (O == Iot) return ::Iot(c);
    else if constexpr (O == ResetInstruction) return ::ResetInstruction(c);
    else if constexpr (O == Rtt) return ::Rtt(c);
    else if constexpr (O == Go) return ::Go(c);
    else if constexpr (O == StepInstruction) return ::StepInstruction(c);
    else if constexpr (O == Rsel) return ::Rsel(c);
    else if constexpr (O == Mfus) return ::Mfus(c);
    else if constexpr (O == Rcpc) return ::Rcpc(c);
    else if constexpr (O == Rcps) return ::Rcps(c);
    else if constexpr (O == Mtus) return ::Mtus(c);
    else if constexpr (O == Wcpc) return ::Wcpc(c);
    else if constexpr (O == Wcps) return ::Wcps(c);
    else if constexpr (O == Emt) return ::Emt(c);
    else if constexpr (O == Trap) return ::Trap(c);
    else if constexpr (O == Rts) return ::Rts(c);
    else if constexpr (O == Mark) return ::Mark(c);
    else if constexpr (O == Sob) return ::Sob(c);
    else if constexpr (O == ClearCc) return ::ClearCc(c);
    else if constexpr (O == SetCc) return ::SetCc(c);
    else { static_assert(O == FloatingPoint); return ::FloatingPoint(c); }
    // clang-format on
}

} // namespace forms

// Runs the handler of form K and returns its vector.
template <unsigned K>
[[gnu::always_inline]] inline uint16_t RunForm(Core& c)
{
    constexpr Form f = FormAt(K);
    if constexpr (FieldsOf(f.op) == 2)
        return forms::TwoField<f.op>::template Run<f.source, f.destination>(c);
    else if constexpr (FieldsOf(f.op) == 1)
        return forms::OneField<f.op>::template Run<f.destination>(c);
    else
        return forms::RunNoField<f.op>(c);
}
