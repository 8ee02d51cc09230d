#include "Def.h"

#include <cstring>

#include "MachineFields.h"

void ClearMachine()
{
    VisitMachine([](auto field) {
        if constexpr (requires { field.cleared; })
            field.value = field.cleared;
        else
            std::memset(field.bytes, 0, field.size);
    });
    RunObserver = nullptr;
}

void SaveMachine(std::vector<uint8_t>& out, Snapshot what)
{
    out.resize(VisitSnapshot(what, [](const SnapshotPart&) {}));
    VisitSnapshot(what, [&out](const SnapshotPart& part) {
        std::memcpy(out.data() + part.offset, part.bytes, part.size);
    });
}

bool RestoreMachine(const std::vector<uint8_t>& bytes, Snapshot what)
{
    if (bytes.size() != VisitSnapshot(what, [](const SnapshotPart&) {}))
        return false;
    VisitSnapshot(what, [&bytes](const SnapshotPart& part) {
        std::memcpy(part.bytes, bytes.data() + part.offset, part.size);
    });
    return true;
}
