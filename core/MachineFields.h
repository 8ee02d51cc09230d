// The one list of the machine's variables (Def.h), walked by everything that treats the machine as a
// whole: clearing it (Def.cpp), the in-memory snapshots (SaveMachine, RestoreMachine; the debugger's
// machine images), and the save state's saving, checking and loading (state/MachineState.cpp). A
// variable added to the machine is added here once, with its cleared value, whether a save state
// holds it, whether it is run control, and the values it may take.
//
// The order is the save state's layout for every field a state holds; it must not change.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>

#include "Def.h"
#include "Keyboard.h"

// How a save state holds a variable.
enum class Saved : uint8_t {
    Yes,        // saved and loaded
    No,         // not in a state: a setting, or derived from one
    Compared,   // saved, never loaded: a state made with another value is refused (the RAM size)
    AsChecksum, // saved as its CRC-32 and compared like Compared (the ROM image)
};

// A number or a flag. A flag takes one byte in a state, a number its own width, little-endian.
template <class T>
struct Field {
    const char* name;
    T& value;
    T cleared;
    Saved saved = Saved::Yes;
    // The values a state may hold, and what a state with another one is said to be: "damaged: ...".
    bool (*valid)(T) = nullptr;
    const char* invalid = nullptr;
    // How the machine is run rather than what it is (the window's budget, pause, trace count and
    // breakpoint): a Snapshot::Machine leaves it out.
    bool runControl = false;
};

// A run of bytes kept as it is: memory, registers, I/O registers. Cleared to 0.
struct ByteField {
    const char* name;
    uint8_t* bytes;
    size_t size;
    Saved saved = Saved::Yes;
    // The RAM: its size is RamSize's, and a state holds it last, sized by the state's own RamSize.
    bool isRam = false;
};

namespace machine_fields {
constexpr bool IsLimitedRamSize(uint16_t size) { return LimitRamSize(size) == size; }
constexpr bool IsKeyIndex(int32_t key) { return key >= 0 && key <= LastKey; }
constexpr bool IsSizeMask(uint16_t mask) { return mask == WordSizeMask || mask == ByteSizeMask; }
// The run control a run can leave behind: a budget of at most one tick's worth at the largest
// CpuSpeed (a remainder kept by a stop) and a debt of at most 2^40 units (a CpuSpeed of 0 or
// less lets a debt grow by a tick's worth each tick), the debug window's 30 skipped ticks
// at most, a trace count of -1 (none) or more, a breakpoint of -1 (none) or an address. Anything
// else in a state would freeze the machine or stop it where nothing can be shown.
constexpr int32_t MostSkippedTicks = 30;
constexpr bool IsRunBudget(int64_t budget) { return budget >= -(int64_t(1) << 40) && budget <= INT32_MAX; }
constexpr bool IsSkipTicks(int32_t ticks) { return ticks >= 0 && ticks <= MostSkippedTicks; }
constexpr bool IsTraceCount(int32_t count) { return count >= -1; }
constexpr bool IsBreakAddress(int32_t address) { return address >= -1 && address <= 0xFFFF; }
// A Field's last value: the field is run control.
constexpr bool RunControl = true;
} // namespace machine_fields

// Calls visit(field) for every variable of the machine, in the order above. The RAM's size is read
// after RamSize's field was visited, so a visitor that sets RamSize sees the RAM at its new size.
template <class Visitor>
void VisitMachine(Visitor&& visit)
{
    using namespace machine_fields;
    visit(ByteField{"ROM image", Memory, RomEnd, Saved::AsChecksum});
    visit(Field<uint16_t>{"RamSize", RamSize, MinRamSize, Saved::Compared, IsLimitedRamSize,
                          "its RAM size does not fit its length."});
    visit(Field<uint16_t>{"RamTop", RamTop, uint16_t(RomEnd + MinRamSize - 1), Saved::No});
    visit(ByteField{"registers", RegisterBytes, sizeof RegisterBytes});
    visit(Field<uint16_t>{"PSW", PSW, 0});
    visit(Field<uint16_t>{"CPC", CPC, 0});
    visit(Field<uint16_t>{"CPS", CPS, 0});
    visit(Field<uint16_t>{"Opcode", Opcode, 0});
    visit(Field<uint16_t>{"EffectiveAddress", EffectiveAddress, 0});
    visit(Field<uint16_t>{"SizeMask", SizeMask, WordSizeMask, Saved::Yes, IsSizeMask,
                          "its operand size is out of range."});
    visit(ByteField{"keyboard port", KeyboardPortBytes, 2});
    visit(ByteField{"write-only register", WriteOnlyRegisterBytes, 2});
    visit(ByteField{"control register", ControlRegisterBytes, 2});
    visit(ByteField{"zero cell", ZeroCellBytes, 2});
    visit(ByteField{"discard cell", DiscardCellBytes, 2});
    visit(Field<bool>{"WaitLatch", WaitLatch, false});
    visit(Field<bool>{"HaltRequest", HaltRequest, false});
    visit(Field<bool>{"StepLatch", StepLatch, false});
    visit(Field<bool>{"ResetLatch", ResetLatch, false});
    visit(Field<bool>{"RttLatch", RttLatch, false});
    visit(Field<bool>{"EmulationPaused", EmulationPaused, false, Saved::Yes, nullptr, nullptr, RunControl});
    visit(Field<int32_t>{"KeyIndex1", KeyIndex1, 0, Saved::Yes, IsKeyIndex, "a held key is out of range."});
    visit(Field<int32_t>{"KeyIndex2", KeyIndex2, 0, Saved::Yes, IsKeyIndex, "a held key is out of range."});
    visit(Field<int64_t>{"RunBudget", RunBudget, 0, Saved::Yes, IsRunBudget, "its time budget is out of range.",
                         RunControl});
    visit(Field<int32_t>{"SkipTicks", SkipTicks, 0, Saved::Yes, IsSkipTicks, "its skipped ticks are out of range.",
                         RunControl});
    visit(Field<int32_t>{"TraceCount", TraceCount, -1, Saved::Yes, IsTraceCount, "its trace count is out of range.",
                         RunControl});
    visit(Field<int32_t>{"BreakAddress", BreakAddress, -1, Saved::Yes, IsBreakAddress,
                         "its breakpoint is out of range.", RunControl});
    visit(Field<int32_t>{"CpuSpeed", CpuSpeed, 1000, Saved::No});
    visit(ByteField{"display memory", DisplayRam, sizeof DisplayRam});
    visit(ByteField{"spare bytes after memory", Memory + MemorySize, 2});
    visit(ByteField{"RAM", Memory + RomEnd, RamSize, Saved::Yes, true});
    visit(ByteField{"memory above the RAM", Memory + RomEnd + RamSize, size_t(MemorySize - RomEnd - RamSize),
                    Saved::No});
}

// One variable as a snapshot holds it: its bytes in the machine and where they stand in the snapshot.
struct SnapshotPart {
    const char* name;
    uint8_t* bytes;
    size_t size;
    size_t offset;
};

// Whether a snapshot of the kind holds the variable. A Snapshot::Machine holds what a save state
// holds but the run control; so not the settings, nor memory above the RAM.
template <class F>
constexpr bool SnapshotHolds(Snapshot what, const F& field)
{
    if (what == Snapshot::Whole)
        return true;
    if constexpr (requires { field.runControl; })
        if (field.runControl)
            return false;
    return field.saved != Saved::No;
}

// Calls visit(part) for every variable a snapshot of the kind holds, in the order of VisitMachine,
// and returns the snapshot's size. Sizes follow RamSize as VisitMachine reads it.
template <class Visitor>
size_t VisitSnapshot(Snapshot what, Visitor&& visit)
{
    size_t offset = 0;
    VisitMachine([&](auto field) {
        if (!SnapshotHolds(what, field))
            return;
        std::pair<uint8_t*, size_t> bytes;
        if constexpr (requires { field.cleared; })
            bytes = {reinterpret_cast<uint8_t*>(&field.value), sizeof field.value};
        else
            bytes = {field.bytes, field.size};
        visit(SnapshotPart{field.name, bytes.first, bytes.second, offset});
        offset += bytes.second;
    });
    return offset;
}
