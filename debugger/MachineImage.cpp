/*
 * Copies the machine into one byte vector and back through core's snapshot functions, and compares
 * such copies. The layout is known only to VisitSnapshot, which names each part's variable, offset
 * and size; Held and the comparisons walk it to find their bytes.
 */
#include "MachineImage.h"

#include "core/Def.h"
#include "core/MachineFields.h"

#include <algorithm>

namespace {

// What SameButInput passes over.
bool IsInput(const void* variable)
{
    return variable == &KeyIndex1 || variable == &KeyIndex2 || variable == &HaltRequest ||
           variable == &EffectiveAddress || variable == KeyboardPortBytes;
}

} // namespace

void MachineImage::Capture() { SaveMachine(bytes, Snapshot::Machine); }

void MachineImage::Restore() const { RestoreMachine(bytes, Snapshot::Machine); }

// A variable that starts no part gives offset 0, so callers must pass one that the snapshot holds.
size_t MachineImage::OffsetOf(const void* variable)
{
    size_t offset = 0;
    VisitSnapshot(Snapshot::Machine, [&](const SnapshotPart& part) {
        if (part.bytes == variable)
            offset = part.offset;
    });
    return offset;
}

// Held copies straight out of bytes, so an empty image has to be caught first.
uint16_t MachineImage::RamSizeAtCapture() const { return bytes.empty() ? 0 : Held(RamSize); }

bool MachineImage::SameButInput(const MachineImage& other) const
{
    if (bytes.size() != other.bytes.size())
        return false;
    auto same = [&](size_t from, size_t to) {
        return std::equal(bytes.begin() + from, bytes.begin() + to, other.bytes.begin() + from);
    };
    bool equal = true;
    size_t from = 0;
    // Compares the stretches between input parts, which relies on rising offsets: with input at
    // bytes 10 to 13, it compares 0 to 9 here and resumes at 14.
    VisitSnapshot(Snapshot::Machine, [&](const SnapshotPart& part) {
        if (IsInput(part.bytes)) {
            equal = equal && same(from, part.offset);
            from = part.offset + part.size;
        }
    });
    return equal && same(from, bytes.size());
}

std::string MachineImage::FirstDifference(const MachineImage& other) const
{
    if (bytes.size() != other.bytes.size())
        return "size";
    const size_t at = size_t(std::mismatch(bytes.begin(), bytes.end(), other.bytes.begin()).first - bytes.begin());
    if (at == bytes.size())
        return "";
    std::string found;
    // The last part starting at or before the difference wins: with parts at 0, 40 and 100,
    // position 57 is byte 17 of the second.
    VisitSnapshot(Snapshot::Machine, [&](const SnapshotPart& part) {
        if (part.offset <= at)
            found = std::string(part.name) + " byte " + std::to_string(at - part.offset);
    });
    return found;
}
