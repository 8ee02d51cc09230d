// Listings of memory as the debugger disassembles it, so that a listing printed outside the
// emulator reads like the debug window.
#pragma once

#include <cstdint>
#include <string>

// "address: words  mnemonic operands" for the instruction at address, numbers in Radix;
// EffectiveAddress is left at the next instruction.
std::string ListingLine(uint16_t address);

// The bytes of Memory from..end-1 (end at most MemorySize) as a pv27-as source in Radix: ".radix"
// and ".org" lines, then an instruction line wherever the words give back exactly themselves and
// ".word" (a last odd byte ".byte") elsewhere. Reads Memory itself, not what the bus shows.
std::string SourceListing(uint16_t from, uint32_t end);
