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

namespace {

// The bytes of a field in memory, as the snapshot copies them.
template <class F>
std::pair<uint8_t*, size_t> BytesOf(F& field)
{
    if constexpr (requires { field.cleared; })
        return {reinterpret_cast<uint8_t*>(&field.value), sizeof field.value};
    else
        return {field.bytes, field.size};
}

size_t SnapshotSize()
{
    size_t size = 0;
    VisitMachine([&size](auto field) { size += BytesOf(field).second; });
    return size;
}

} // namespace

void SaveMachine(std::vector<uint8_t>& out)
{
    static const size_t size = SnapshotSize();
    out.resize(size);
    uint8_t* at = out.data();
    VisitMachine([&at](auto field) {
        const auto [p, n] = BytesOf(field);
        std::memcpy(at, p, n);
        at += n;
    });
}

bool RestoreMachine(const std::vector<uint8_t>& bytes)
{
    static const size_t size = SnapshotSize();
    if (bytes.size() != size)
        return false;
    const uint8_t* at = bytes.data();
    VisitMachine([&at](auto field) {
        const auto [p, n] = BytesOf(field);
        std::memcpy(p, at, n);
        at += n;
    });
    return true;
}
