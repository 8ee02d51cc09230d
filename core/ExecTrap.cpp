// The software traps and every reserved encoding: each only names its vector; CpuStep does the
// trap entry.
#include "Exec.h"

uint16_t ReservedInstruction() { return 0x0008; }
uint16_t Bpt() { return 0x000C; }
uint16_t Iot() { return 0x0010; }
// The low byte of EMT and TRAP is left for the trap handler to read from the instruction.
uint16_t Emt() { return 0x0018; }
uint16_t Trap() { return 0x001C; }
