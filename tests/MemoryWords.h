// Words of the emulated memory as tests put and read them: little-endian, straight in Memory,
// without the bus.
#pragma once

#include "core/Def.h"

#include <cstdint>
#include <initializer_list>

inline void PutWord(uint16_t address, uint16_t word)
{
    Memory[address] = uint8_t(word);
    Memory[address + 1] = uint8_t(word >> 8);
}

inline void PutWords(uint16_t address, std::initializer_list<uint16_t> words)
{
    for (uint16_t w : words) {
        PutWord(address, w);
        address = uint16_t(address + 2);
    }
}

inline uint16_t WordAt(uint32_t address) { return uint16_t(Memory[address] | (Memory[address + 1] << 8)); }
