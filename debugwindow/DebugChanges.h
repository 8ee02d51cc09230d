// What the last step (or run) changed: the registers and the memory bytes as they were before it,
// compared with the machine after it, so that the panes draw the changed ones in another colour.
#pragma once

#include <QColor>
#include <array>
#include <bitset>
#include <cstdint>
#include <vector>

// The colour of a changed register or byte.
inline const QColor ChangedColor(200, 0, 0);

class TChanges {
public:
    // The registers the pane shows: R0..PC, PSW, CPC, CPS and the control register.
    static constexpr int RegisterCount = 12;

    // Before a step or a run: the machine as it is now.
    void Before();
    // After it: what differs from the machine before.
    void After();
    // Nothing marked (the window opened without a run before it).
    void Clear();

    bool Register(int index) const { return index >= 0 && index < RegisterCount && registers[size_t(index)]; }
    // The byte at address as the memory pane shows it (RAM, the display memory).
    bool Byte(uint16_t address) const { return bytes[address]; }

private:
    static std::array<uint16_t, RegisterCount> Registers();
    static void Bytes(std::vector<uint8_t>& into);

    bool valid = false;
    std::array<uint16_t, RegisterCount> before{};
    std::vector<uint8_t> memoryBefore;
    std::array<bool, RegisterCount> registers{};
    std::bitset<0x10000> bytes;
};

// The byte the memory pane shows at address: the display memory at 0080..00FF, else what a read of
// the processor sees, without side effects.
uint8_t ShownByte(uint16_t address);
// Whether the memory pane may change the byte: RAM and the display memory; ROM and I/O are not.
bool EditableByte(uint16_t address);
void StoreShownByte(uint16_t address, uint8_t value);
