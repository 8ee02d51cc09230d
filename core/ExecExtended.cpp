// Stand-ins for the extended arithmetic instructions: each traps as a reserved instruction until written.
#include "Exec.h"

uint16_t Mul() { return ReservedInstruction(); }
uint16_t Div() { return ReservedInstruction(); }
uint16_t Ash() { return ReservedInstruction(); }
uint16_t Ashc() { return ReservedInstruction(); }
uint16_t Xor() { return ReservedInstruction(); }
uint16_t FloatingPoint() { return ReservedInstruction(); }
