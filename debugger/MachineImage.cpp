#include "MachineImage.h"

#include "core/Def.h"

#include <cstring>
#include <string>

static_assert(sizeof(MachineImage::Fixed::Display) == DisplayRamSize + 2);

void MachineImage::Capture()
{
    Fixed& f = fixed;
    std::memcpy(f.Registers, RegisterBytes, 16);
    f.Psw = PSW;
    f.Cpc = CPC;
    f.Cps = CPS;
    f.Opcode = Opcode;
    f.EffectiveAddress = EffectiveAddress;
    f.SizeMask = SizeMask;
    f.RamSize = RamSize;
    std::memcpy(f.KeyboardPort, KeyboardPortBytes, 2);
    std::memcpy(f.WriteOnly, WriteOnlyRegisterBytes, 2);
    std::memcpy(f.Control, ControlRegisterBytes, 2);
    std::memcpy(f.Zero, ZeroCellBytes, 2);
    std::memcpy(f.Discard, DiscardCellBytes, 2);
    f.Wait = WaitLatch;
    f.Halt = HaltRequest;
    f.Step = StepLatch;
    f.Reset = ResetLatch;
    f.Rtt = RttLatch;
    f.Key1 = KeyIndex1;
    f.Key2 = KeyIndex2;
    std::memcpy(f.Display, DisplayRam, sizeof f.Display);
    std::memcpy(f.MemoryTail, Memory + MemorySize, 2);
    memory.assign(Memory, Memory + RomEnd + RamSize);
}

void MachineImage::Restore() const
{
    const Fixed& f = fixed;
    std::memcpy(RegisterBytes, f.Registers, 16);
    PSW = f.Psw;
    CPC = f.Cpc;
    CPS = f.Cps;
    Opcode = f.Opcode;
    EffectiveAddress = f.EffectiveAddress;
    SizeMask = f.SizeMask;
    std::memcpy(KeyboardPortBytes, f.KeyboardPort, 2);
    std::memcpy(WriteOnlyRegisterBytes, f.WriteOnly, 2);
    std::memcpy(ControlRegisterBytes, f.Control, 2);
    std::memcpy(ZeroCellBytes, f.Zero, 2);
    std::memcpy(DiscardCellBytes, f.Discard, 2);
    WaitLatch = f.Wait;
    HaltRequest = f.Halt;
    StepLatch = f.Step;
    ResetLatch = f.Reset;
    RttLatch = f.Rtt;
    KeyIndex1 = f.Key1;
    KeyIndex2 = f.Key2;
    std::memcpy(DisplayRam, f.Display, sizeof f.Display);
    std::memcpy(Memory + MemorySize, f.MemoryTail, 2);
    if (f.RamSize == RamSize)
        std::memcpy(Memory, memory.data(), memory.size());
}

bool MachineImage::operator==(const MachineImage& other) const
{
    return std::memcmp(&fixed, &other.fixed, sizeof fixed) == 0 && memory == other.memory;
}

bool MachineImage::SameButInput(const MachineImage& other) const
{
    Fixed a = fixed, b = other.fixed;
    for (Fixed* f : {&a, &b}) {
        f->Key1 = f->Key2 = 0;
        f->Halt = 0;
        f->EffectiveAddress = 0;
        f->KeyboardPort[0] = f->KeyboardPort[1] = 0;
    }
    return std::memcmp(&a, &b, sizeof a) == 0 && memory == other.memory;
}

std::string MachineImage::FirstDifference(const MachineImage& other) const
{
    const auto* a = reinterpret_cast<const uint8_t*>(&fixed);
    const auto* b = reinterpret_cast<const uint8_t*>(&other.fixed);
    for (size_t i = 0; i < sizeof fixed; ++i)
        if (a[i] != b[i])
            return "fixed part byte " + std::to_string(i);
    if (memory.size() != other.memory.size())
        return "memory size";
    for (size_t i = 0; i < memory.size(); ++i)
        if (memory[i] != other.memory[i])
            return "memory at " + std::to_string(i);
    return "";
}
