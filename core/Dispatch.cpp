// The derived dispatch table (Dispatch.h), built by the compiler from the decode tables.
#include "Dispatch.h"

namespace {

constexpr std::array<uint16_t, 0x10000> DeriveDispatch()
{
    std::array<uint16_t, 0x10000> table{};
    for (uint32_t word = 0; word < 0x10000; ++word)
        table[word] = FormNumber(FormOfWord(uint16_t(word)));
    return table;
}

} // namespace

const std::array<uint16_t, 0x10000> DispatchTable = DeriveDispatch();
