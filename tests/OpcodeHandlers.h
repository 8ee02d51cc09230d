// The handler that the processor's dispatch tables reach for an instruction word, looking through
// the second-level dispatchers: shared by the decoder's tests and the test that the disassembler's
// reserved words are the processor's.
#pragma once

#include "core/Decoder.h"

#include <cstdint>

namespace opcodes {

constexpr Handler GroupDispatchers[8] = {DispatchGroup<0>, DispatchGroup<1>, DispatchGroup<2>,
                                         DispatchGroup<3>, DispatchGroup<4>, DispatchGroup<5>,
                                         DispatchGroup<6>, DispatchGroup<7>};
constexpr uint8_t GroupHighBytes[8] = {0x0A, 0x0B, 0x0C, 0x0D, 0x8A, 0x8B, 0x8C, 0x8D};

// The handler that ExecuteOpcode reaches for a word, looking through the second-level dispatchers;
// nullptr when a dispatcher sits where it does not belong.
inline Handler HandlerOf(uint16_t word)
{
    const unsigned high = word >> 8;
    const Handler first = HighByteTable[high];
    if (first == DispatchLowByte)
        return high == 0 ? LowByteTable[word & 0xFF] : nullptr;
    for (unsigned g = 0; g < 8; ++g)
        if (first == GroupDispatchers[g])
            return high == GroupHighBytes[g] ? GroupTable[g][(word >> 6) & 3] : nullptr;
    return first;
}

} // namespace opcodes
