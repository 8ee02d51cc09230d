// Dispatch of the instruction word to its handler through three constant tables.
#pragma once

#include "Exec.h"

extern const Handler HighByteTable[256]; // Opcode bits 15-8
extern const Handler LowByteTable[256];  // Opcode bits 7-0 when bits 15-8 are 0
extern const Handler GroupTable[8][4];   // high bytes 0x0A-0x0D, 0x8A-0x8D by Opcode bits 7-6

inline uint16_t ExecuteOpcode() { return HighByteTable[Opcode >> 8](); }

// The second-level dispatchers that HighByteTable holds for high bytes 0x00, 0x0A-0x0D and 0x8A-0x8D.
uint16_t DispatchLowByte(); // LowByteTable[Opcode bits 7-0]
template <unsigned Group> uint16_t DispatchGroup() { return GroupTable[Group][(Opcode >> 6) & 3](); }
