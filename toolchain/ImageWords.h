// A memory image from a file as the processor of a machine just reset would read it, so that the
// disassembler lists a file as the debug window lists memory without the tool touching the machine.
#pragma once

#include "debugger/Pdp11dis.h"

#include <cstdint>
#include <span>

class ImageWords final : public WordSource {
public:
    // bytes lie from base on, and must end at the top of the address space or below it.
    ImageWords(uint16_t base, std::span<const uint8_t> bytes) : base(base), bytes(bytes) {}

    // What the processor reads: the image's words, 0 where the image has no byte, and at the I/O
    // registers what they show with no key held, not the image's own words.
    uint16_t ReadWord(uint16_t address) const override;

    // The image's own bytes and words, 0 outside it.
    uint8_t Byte(uint32_t address) const;
    uint16_t Word(uint32_t address) const { return uint16_t(Byte(address) | Byte(address + 1) << 8); }

    uint16_t Base() const { return base; }
    uint32_t End() const { return base + uint32_t(bytes.size()); }

private:
    uint16_t base;
    std::span<const uint8_t> bytes;
};
