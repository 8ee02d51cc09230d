// The instruction that the processor's decode tables give an instruction word, looking through the
// second-level tables: shared by the decoder's tests and the test that the disassembler's reserved
// words are the processor's.
#pragma once

#include "core/Decoder.h"

#include <cstdint>

namespace opcodes {

constexpr uint8_t GroupHighBytes[8] = {0x0A, 0x0B, 0x0C, 0x0D, 0x8A, 0x8B, 0x8C, 0x8D};

constexpr bool IsSecondLevel(Op op) { return op >= Op::LowByte; }

// The instruction of a word; Op::LowByte when a second-level table sits where it does not belong.
inline Op InstructionOf(uint16_t word)
{
    const unsigned high = word >> 8;
    const Op first = HighByteTable[high];
    if (first == Op::LowByte)
        return high == 0 ? LowByteTable[word & 0xFF] : Op::LowByte;
    if (IsSecondLevel(first)) {
        const unsigned g = unsigned(first) - unsigned(Op::Group0A);
        return high == GroupHighBytes[g] ? GroupTable[g][(word >> 6) & 3] : Op::LowByte;
    }
    return first;
}

} // namespace opcodes
