// The software traps and every reserved encoding: each only names its vector; CpuStep does the
// trap entry.
#include "Exec.h"
#include "Vectors.h"

uint16_t ReservedInstruction() { return ReservedInstructionVector; }
uint16_t Bpt() { return BptVector; }
uint16_t Iot() { return IotVector; }
// The low byte of EMT and TRAP is left for the trap handler to read from the instruction.
uint16_t Emt() { return EmtVector; }
uint16_t Trap() { return TrapVector; }
