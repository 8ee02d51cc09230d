// Listings of memory as the debugger disassembles it, and the command-line disassembler built on
// them, so that a listing printed outside the emulator reads like the debug window.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <span>
#include <string>
#include <string_view>

// "address: words  mnemonic operands" for the instruction at address, numbers in Radix;
// EffectiveAddress is left at the next instruction.
std::string ListingLine(uint16_t address);

// The bytes of Memory from..end-1 (end at most MemorySize) as a pv27-as source in Radix: ".radix"
// and ".org" lines, then an instruction line wherever the words give back exactly themselves and
// ".word" (a last odd byte ".byte") elsewhere. Reads Memory itself, not what the bus shows.
std::string SourceListing(uint16_t from, uint32_t end);

// pv27-dis IMAGE [--base ADDR] [--from ADDR] [--to ADDR] [--radix R] [--source]; args excludes
// the program name. Returns the exit status: 0, or 2 after a one-line message on err.
int DisassemblerMain(std::span<const std::string_view> args, std::ostream& out, std::ostream& err);
