/*
 * Takes a copy of the registers, RAM and display memory before a step, compares it with the
 * machine afterwards and marks what differs. Before must run ahead of After; its copy is kept, so
 * several After calls compare with the same state. The byte functions let display memory take
 * precedence at its addresses, both when reading and when storing.
 */
#include "DebugChanges.h"

#include "core/Bus.h"
#include "core/Def.h"
#include "debugger/MachinePeek.h"

namespace {

constexpr uint16_t DisplayFirst = 0x0080;
constexpr uint16_t DisplayLast = DisplayFirst + DisplayRamSize - 1;

bool InDisplay(uint16_t address) { return address >= DisplayFirst && address <= DisplayLast; }

} // namespace

uint8_t ShownByte(uint16_t address)
{
    return InDisplay(address) ? DisplayRam[address - DisplayFirst] : PeekByte(address);
}

bool EditableByte(uint16_t address) { return IsRamAddress(address) || InDisplay(address); }

void StoreShownByte(uint16_t address, uint8_t value)
{
    // An address that is neither display memory nor RAM drops the value silently.
    if (InDisplay(address))
        DisplayRam[address - DisplayFirst] = value;
    else if (IsRamAddress(address))
        Memory[address] = value;
}

std::array<uint16_t, TChanges::RegisterCount> TChanges::Registers()
{
    std::array<uint16_t, RegisterCount> r{};
    for (unsigned i = 0; i < 8; ++i)
        r[i] = RegisterCell(i).Word();
    r[8] = PSW;
    r[9] = CPC;
    r[10] = CPS;
    r[11] = ControlRegister.Word();
    return r;
}

// RAM and the display memory: what a step can change and the pane can show changed.
void TChanges::Bytes(std::vector<uint8_t>& into)
{
    into.assign(Memory + RomEnd, Memory + RamTop + 1);
    into.insert(into.end(), DisplayRam, DisplayRam + DisplayRamSize);
}

void TChanges::Before()
{
    before = Registers();
    Bytes(memoryBefore);
    valid = true;
}

void TChanges::After()
{
    // Old marks go first, so the early returns below leave nothing marked.
    Clear();
    if (!valid)
        return;
    const auto now = Registers();
    for (int i = 0; i < RegisterCount; ++i)
        registers[size_t(i)] = now[size_t(i)] != before[size_t(i)];
    std::vector<uint8_t> memoryNow;
    Bytes(memoryNow);
    if (memoryNow.size() != memoryBefore.size())
        return; // RAM's size changed: nothing to compare with
    // The list holds RAM from RomEnd first, then the display: index ram is address 0080, index ram
    // + 2 is 0082.
    const size_t ram = size_t(RamTop + 1 - RomEnd);
    for (size_t i = 0; i < memoryNow.size(); ++i)
        if (memoryNow[i] != memoryBefore[i])
            bytes[i < ram ? RomEnd + i : DisplayFirst + (i - ram)] = true;
}

void TChanges::Clear()
{
    registers.fill(false);
    bytes.reset();
}
