/*
 * Clears the machine field by field, and turns it into bytes and back through one visitor, so a
 * snapshot is bare data in visiting order with no header naming its kind.
 */
#include "Def.h"

#include <cstring>

#include "MachineFields.h"

void ClearMachine()
{
    VisitMachine([](auto field) {
        // A field that carries its own cleared value gets that; the others are zeroed as raw
        // bytes.
        if constexpr (requires { field.cleared; })
            field.value = field.cleared;
        else
            std::memset(field.bytes, 0, field.size);
    });
    RunObserver = nullptr;
}

void SaveMachine(std::vector<uint8_t>& out, Snapshot what)
{
    // Appended rather than resized and copied over: a new buffer is not zeroed first.
    out.clear();
    out.reserve(VisitSnapshot(what, [](const SnapshotPart&) {}));
    VisitSnapshot(what, [&out](const SnapshotPart& part) { out.insert(out.end(), part.bytes, part.bytes + part.size); });
}

bool RestoreMachine(const std::vector<uint8_t>& bytes, Snapshot what)
{
    // The visitor does nothing here: only the total size is wanted, compared before the first copy
    // so that a refusal leaves the machine untouched.
    if (bytes.size() != VisitSnapshot(what, [](const SnapshotPart&) {}))
        return false;
    VisitSnapshot(what, [&bytes](const SnapshotPart& part) {
        std::memcpy(part.bytes, bytes.data() + part.offset, part.size);
    });
    return true;
}
