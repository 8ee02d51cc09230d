// The whole emulated machine as a copy: processor, latches, I/O registers, held keys, display
// memory and all of Memory up to RamTop (the ROM image too, which the debugger may edit). The run
// control (budget, skipped ticks, trace count, the old breakpoint, the pause) belongs to the window,
// not to the machine, and is left out. Used for the debugger's history and its comparisons.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class MachineImage {
public:
    // The running machine into this image, reusing its storage.
    void Capture();
    // The machine as this image holds it. The image must have been captured with the same RamSize.
    void Restore() const;
    bool Empty() const { return memory.empty(); }
    size_t Bytes() const { return sizeof fixed + memory.capacity(); }
    uint16_t RamSizeAtCapture() const { return fixed.RamSize; }

    bool operator==(const MachineImage& other) const;
    // Equal but for what the machine's own steps recompute before they look at it or what input
    // sets: the held keys and the HALT request (the input the history records), the debugger's
    // address cursor EffectiveAddress, and the keyboard port's last computed pattern.
    bool SameButInput(const MachineImage& other) const;
    // A description of the first difference, for test messages; "" when equal.
    std::string FirstDifference(const MachineImage& other) const;

    struct Fixed {
        uint8_t Registers[16];
        uint16_t Psw, Cpc, Cps, Opcode, EffectiveAddress, SizeMask, RamSize;
        uint8_t KeyboardPort[2], WriteOnly[2], Control[2], Zero[2], Discard[2];
        uint8_t Wait, Halt, Step, Reset, Rtt;
        uint8_t Spare[3]; // no padding: images are compared as bytes
        int32_t Key1, Key2;
        uint8_t Display[130];
        uint8_t MemoryTail[2];
    };
    static_assert(sizeof(Fixed) == 188);
    Fixed fixed{};

private:
    std::vector<uint8_t> memory; // 0 .. RamTop
};
