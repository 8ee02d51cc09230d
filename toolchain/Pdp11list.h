// Listings of a memory image as the debugger disassembles memory, so that a listing printed outside
// the emulator reads like the debug window.
#pragma once

#include "ImageWords.h"

#include <cstdint>
#include <string>

class SymbolTable;

// "address: words  mnemonic operands" for the instruction at address as words shows it, numbers in
// Radix, targets named by symbols when given; next is set to the address after the instruction.
std::string ListingLine(const WordSource& words, uint16_t address, uint16_t& next,
                        const SymbolTable* symbols = nullptr);

// The image's own bytes from..end-1 (within the image) as a pv27-as source in Radix: ".radix" and
// ".org" lines, then an instruction line wherever the words give back exactly themselves and
// ".word" (a last odd byte ".byte") elsewhere. Where the processor would read something else than
// the image (the I/O registers), the words stay data.
std::string SourceListing(const ImageWords& image, uint16_t from, uint32_t end);
