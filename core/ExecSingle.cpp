// The single-operand handlers of the decode tables (the templates of ExecSingle.h for any field)
// and the condition-code operators, which have no operand.
#include "ExecSingle.h"

uint16_t Clr() { return ClrOp::Run<ClassAny>(); }
uint16_t Com() { return ComOp::Run<ClassAny>(); }
uint16_t Inc() { return IncOp::Run<ClassAny>(); }
uint16_t Dec() { return DecOp::Run<ClassAny>(); }
uint16_t Neg() { return NegOp::Run<ClassAny>(); }
uint16_t Adc() { return AdcOp::Run<ClassAny>(); }
uint16_t Sbc() { return SbcOp::Run<ClassAny>(); }
uint16_t Tst() { return TstOp::Run<ClassAny>(); }
uint16_t Ror() { return RorOp::Run<ClassAny>(); }
uint16_t Rol() { return RolOp::Run<ClassAny>(); }
uint16_t Asr() { return AsrOp::Run<ClassAny>(); }
uint16_t Asl() { return AslOp::Run<ClassAny>(); }

uint16_t Clrb() { return ClrbOp::Run<ClassAny>(); }
uint16_t Comb() { return CombOp::Run<ClassAny>(); }
uint16_t Incb() { return IncbOp::Run<ClassAny>(); }
uint16_t Decb() { return DecbOp::Run<ClassAny>(); }
uint16_t Negb() { return NegbOp::Run<ClassAny>(); }
uint16_t Adcb() { return AdcbOp::Run<ClassAny>(); }
uint16_t Sbcb() { return SbcbOp::Run<ClassAny>(); }
uint16_t Tstb() { return TstbOp::Run<ClassAny>(); }
uint16_t Rorb() { return RorbOp::Run<ClassAny>(); }
uint16_t Rolb() { return RolbOp::Run<ClassAny>(); }
uint16_t Asrb() { return AsrbOp::Run<ClassAny>(); }
uint16_t Aslb() { return AslbOp::Run<ClassAny>(); }

uint16_t Swab() { return SwabOp::Run<ClassAny>(); }
uint16_t Sxt() { return SxtOp::Run<ClassAny>(); }
uint16_t Mtps() { return MtpsOp::Run<ClassAny>(); }
uint16_t Mfps() { return MfpsOp::Run<ClassAny>(); }

uint16_t ClearConditionCodes()
{
    PSW &= uint16_t(~(Opcode & 0x000F));
    return 0;
}

uint16_t SetConditionCodes()
{
    PSW |= Opcode & 0x000F;
    return 0;
}
