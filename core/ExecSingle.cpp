// Stand-ins for the single-operand instructions: each traps as a reserved instruction until written.
#include "Exec.h"

uint16_t Clr() { return ReservedInstruction(); }
uint16_t Com() { return ReservedInstruction(); }
uint16_t Inc() { return ReservedInstruction(); }
uint16_t Dec() { return ReservedInstruction(); }
uint16_t Neg() { return ReservedInstruction(); }
uint16_t Adc() { return ReservedInstruction(); }
uint16_t Sbc() { return ReservedInstruction(); }
uint16_t Tst() { return ReservedInstruction(); }
uint16_t Ror() { return ReservedInstruction(); }
uint16_t Rol() { return ReservedInstruction(); }
uint16_t Asr() { return ReservedInstruction(); }
uint16_t Asl() { return ReservedInstruction(); }
uint16_t Clrb() { return ReservedInstruction(); }
uint16_t Comb() { return ReservedInstruction(); }
uint16_t Incb() { return ReservedInstruction(); }
uint16_t Decb() { return ReservedInstruction(); }
uint16_t Negb() { return ReservedInstruction(); }
uint16_t Adcb() { return ReservedInstruction(); }
uint16_t Sbcb() { return ReservedInstruction(); }
uint16_t Tstb() { return ReservedInstruction(); }
uint16_t Rorb() { return ReservedInstruction(); }
uint16_t Rolb() { return ReservedInstruction(); }
uint16_t Asrb() { return ReservedInstruction(); }
uint16_t Aslb() { return ReservedInstruction(); }
uint16_t Swab() { return ReservedInstruction(); }
uint16_t Sxt() { return ReservedInstruction(); }
uint16_t Mtps() { return ReservedInstruction(); }
uint16_t Mfps() { return ReservedInstruction(); }
uint16_t ClearConditionCodes() { return ReservedInstruction(); }
uint16_t SetConditionCodes() { return ReservedInstruction(); }
