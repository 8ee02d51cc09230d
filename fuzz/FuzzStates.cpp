// Save states on arbitrary bytes: checking and loading never crash, a refused state leaves the
// machine as it was, and a state that loads saves again to bytes that load to the same machine.
// Input: the bytes of a state file (a saved one in the corpus), tried as they are and with the
// payload's checksum made right, so that mutations reach the checks of the fields.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "core/Def.h"
#include "state/Crc32.h"
#include "state/MachineState.h"

namespace {

constexpr size_t PayloadCrcOffset = 16, PayloadOffset = 20;

void TryState(const std::vector<uint8_t>& bytes)
{
    ClearMachine();
    const std::vector<uint8_t> before = SaveMachineState();
    const StateCheck check = CheckMachineState(bytes);
    // Another ROM is what the bytes may well say: it is allowed, so that the rest is reached.
    const StateCheck loaded = LoadMachineState(bytes, true);
    if (!loaded.Ok()) {
        if (SaveMachineState() != before)
            std::abort(); // a refusal changed the machine
        return;
    }
    if (!check.Ok() && check.Problem != StateProblem::OtherRom)
        std::abort(); // loaded what the check refused for a fault
    const std::vector<uint8_t> saved = SaveMachineState();
    if (!LoadMachineState(saved, false).Ok() || SaveMachineState() != saved)
        std::abort(); // what loaded does not come back the same
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<uint8_t> bytes(data, data + size);
    TryState(bytes);
    if (size < PayloadOffset)
        return 0;
    const uint32_t crc = Crc32(bytes.data() + PayloadOffset, size - PayloadOffset);
    for (int i = 0; i < 4; ++i)
        bytes[PayloadCrcOffset + size_t(i)] = uint8_t(crc >> (8 * i));
    TryState(bytes);
    return 0;
}
