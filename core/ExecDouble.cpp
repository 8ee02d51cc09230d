// Stand-ins for the two-operand instructions: each traps as a reserved instruction until written.
#include "Exec.h"

uint16_t Mov() { return ReservedInstruction(); }
uint16_t Cmp() { return ReservedInstruction(); }
uint16_t Bit() { return ReservedInstruction(); }
uint16_t Bic() { return ReservedInstruction(); }
uint16_t Bis() { return ReservedInstruction(); }
uint16_t Add() { return ReservedInstruction(); }
uint16_t Sub() { return ReservedInstruction(); }
uint16_t Movb() { return ReservedInstruction(); }
uint16_t Cmpb() { return ReservedInstruction(); }
uint16_t Bitb() { return ReservedInstruction(); }
uint16_t Bicb() { return ReservedInstruction(); }
uint16_t Bisb() { return ReservedInstruction(); }
