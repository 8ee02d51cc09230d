// Reads of the machine for the debugger's conditions and previews: what the processor's read decode
// would see at an address, without the one side effect of a read (the keyboard port's
// recomputation), so that looking changes nothing.
#pragma once

#include <cstdint>

uint8_t PeekByte(uint16_t address);
// The two bytes from address on, as a word read of the processor sees them (an odd address reads
// the cell at that address and its next byte, as the bus does).
uint16_t PeekWord(uint16_t address);
