// The whole emulated machine as a copy: a Snapshot::Machine (core/Def.h) - processor, latches, I/O
// registers, held keys, display memory and all of Memory up to RamTop (the ROM image too, which the
// debugger may edit). The run control (budget, skipped ticks, trace count, the old breakpoint, the
// pause) belongs to the window, not to the machine, and is left out. Used for the debugger's history
// and its comparisons.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

class MachineImage {
public:
    // The running machine into this image, reusing its storage.
    void Capture();
    // The machine as this image holds it. An image captured with another RamSize changes nothing.
    void Restore() const;
    bool Empty() const { return bytes.empty(); }
    size_t Bytes() const { return bytes.capacity(); }
    uint16_t RamSizeAtCapture() const;
    // The value the image holds for one of the machine's variables (core/Def.h), e.g. KeyIndex1.
    template <class T>
    T Held(const T& variable) const
    {
        T value;
        std::memcpy(&value, bytes.data() + OffsetOf(&variable), sizeof value);
        return value;
    }

    bool operator==(const MachineImage& other) const { return bytes == other.bytes; }
    // Equal but for what the machine's own steps recompute before they look at it or what input
    // sets: the held keys and the HALT request (the input the history records), the debugger's
    // address cursor EffectiveAddress, and the keyboard port's last computed pattern.
    bool SameButInput(const MachineImage& other) const;
    // A description of the first difference, for test messages; "" when equal.
    std::string FirstDifference(const MachineImage& other) const;

private:
    // Where a variable's bytes stand in the image.
    static size_t OffsetOf(const void* variable);

    std::vector<uint8_t> bytes;
};
