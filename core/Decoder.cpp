// The second-level dispatcher of the decode tables (Decoder.h).
#include "Decoder.h"

uint16_t DispatchLowByte() { return LowByteTable[Opcode & 0xFF](); }
