#include "MachineState.h"

#include "Crc32.h"
#include "core/Def.h"
#include "core/Keyboard.h"

#include <cstring>

namespace {

// Little-endian writing and reading of the layout's fields.
class Writer {
public:
    explicit Writer(std::vector<uint8_t>& out) : Out(out) {}
    void U8(uint8_t v) { Out.push_back(v); }
    void U16(uint16_t v) { Unsigned(v, 2); }
    void U32(uint32_t v) { Unsigned(v, 4); }
    void I32(int32_t v) { Unsigned(uint32_t(v), 4); }
    void I64(int64_t v) { Unsigned(uint64_t(v), 8); }
    void Bytes(const uint8_t* p, size_t n) { Out.insert(Out.end(), p, p + n); }

private:
    void Unsigned(uint64_t v, int n)
    {
        for (int i = 0; i < n; ++i)
            Out.push_back(uint8_t(v >> (8 * i)));
    }
    std::vector<uint8_t>& Out;
};

class Reader {
public:
    Reader(const uint8_t* p) : P(p) {}
    uint8_t U8() { return *P++; }
    uint16_t U16() { return uint16_t(Unsigned(2)); }
    uint32_t U32() { return uint32_t(Unsigned(4)); }
    int32_t I32() { return int32_t(uint32_t(Unsigned(4))); }
    int64_t I64() { return int64_t(Unsigned(8)); }
    const uint8_t* Take(size_t n)
    {
        const uint8_t* p = P;
        P += n;
        return p;
    }

private:
    uint64_t Unsigned(int n)
    {
        uint64_t v = 0;
        for (int i = 0; i < n; ++i)
            v |= uint64_t(P[i]) << (8 * i);
        P += n;
        return v;
    }
    const uint8_t* P;
};

// The state's fields, read apart from the machine so that a refused state changes nothing.
struct Image {
    uint32_t RomCrc = 0;
    uint16_t RamSize = 0;
    uint8_t Registers[16]{};
    uint16_t Psw = 0, Cpc = 0, Cps = 0, Opcode = 0, EffectiveAddress = 0, SizeMask = 0;
    uint8_t Cells[5][2]{};
    bool Wait = false, Halt = false, Step = false, Reset = false, Rtt = false, Paused = false;
    int32_t Key1 = 0, Key2 = 0;
    int64_t Budget = 0;
    int32_t Skip = 0, Trace = 0, Break = 0;
    uint8_t Display[DisplayRamSize + 2]{};
    uint8_t MemoryTail[2]{};
    const uint8_t* Ram = nullptr;
};

uint8_t* const IoCells[5] = {KeyboardPortBytes, WriteOnlyRegisterBytes, ControlRegisterBytes, ZeroCellBytes,
                             DiscardCellBytes};

StateCheck Refuse(StateProblem problem, std::string message) { return {problem, std::move(message)}; }

uint32_t ReadU32(const uint8_t* p) { return uint32_t(p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24); }

// Checks the header and the payload's frame; on success image holds the fields.
StateCheck Parse(const std::vector<uint8_t>& bytes, Image& image)
{
    if (bytes.size() < sizeof StateMagic || std::memcmp(bytes.data(), StateMagic, sizeof StateMagic) != 0)
        return Refuse(StateProblem::NotAState, "The file is not a save state of this emulator.");
    if (bytes.size() < StateHeaderSize)
        return Refuse(StateProblem::Truncated, "The save state is cut short: its header is incomplete.");
    const uint32_t version = ReadU32(bytes.data() + 8);
    if (version > StateFormatVersion)
        return Refuse(StateProblem::NewerVersion, "The save state was written by a newer version of the emulator "
                                                  "(format " +
                                                      std::to_string(version) + "; this one reads up to " +
                                                      std::to_string(StateFormatVersion) + ").");
    if (version == 0)
        return Refuse(StateProblem::Corrupt, "The save state is damaged: its format version is 0.");
    const uint32_t length = ReadU32(bytes.data() + 12);
    if (bytes.size() - StateHeaderSize < length)
        return Refuse(StateProblem::Truncated, "The save state is cut short: " +
                                                   std::to_string(bytes.size() - StateHeaderSize) + " of its " +
                                                   std::to_string(length) + " bytes are there.");
    if (bytes.size() - StateHeaderSize > length)
        return Refuse(StateProblem::Corrupt, "The save state is damaged: it has bytes after its end.");
    if (Crc32(bytes.data() + StateHeaderSize, length) != ReadU32(bytes.data() + 16))
        return Refuse(StateProblem::Corrupt, "The save state is damaged: its checksum does not match its content.");
    if (length < StateFixedPayloadSize)
        return Refuse(StateProblem::Corrupt, "The save state is damaged: it is too short to hold a machine.");

    Reader r(bytes.data() + StateHeaderSize);
    image.RomCrc = r.U32();
    image.RamSize = r.U16();
    std::memcpy(image.Registers, r.Take(16), 16);
    image.Psw = r.U16();
    image.Cpc = r.U16();
    image.Cps = r.U16();
    image.Opcode = r.U16();
    image.EffectiveAddress = r.U16();
    image.SizeMask = r.U16();
    for (auto& cell : image.Cells)
        std::memcpy(cell, r.Take(2), 2);
    uint8_t flags[6];
    for (uint8_t& f : flags)
        f = r.U8();
    image.Key1 = r.I32();
    image.Key2 = r.I32();
    image.Budget = r.I64();
    image.Skip = r.I32();
    image.Trace = r.I32();
    image.Break = r.I32();
    std::memcpy(image.Display, r.Take(sizeof image.Display), sizeof image.Display);
    std::memcpy(image.MemoryTail, r.Take(2), 2);
    image.Ram = r.Take(0);

    for (uint8_t f : flags)
        if (f > 1)
            return Refuse(StateProblem::Corrupt, "The save state is damaged: a latch is neither set nor clear.");
    image.Wait = flags[0], image.Halt = flags[1], image.Step = flags[2], image.Reset = flags[3];
    image.Rtt = flags[4], image.Paused = flags[5];
    if (LimitRamSize(image.RamSize) != image.RamSize || length != StateFixedPayloadSize + image.RamSize)
        return Refuse(StateProblem::Corrupt, "The save state is damaged: its RAM size does not fit its length.");
    if (image.Key1 < 0 || image.Key1 > LastKey || image.Key2 < 0 || image.Key2 > LastKey)
        return Refuse(StateProblem::Corrupt, "The save state is damaged: a held key is out of range.");
    if (image.SizeMask != 0xFFFE && image.SizeMask != 0xFFFF)
        return Refuse(StateProblem::Corrupt, "The save state is damaged: its operand size is out of range.");
    return {};
}

StateCheck Compare(const Image& image)
{
    if (image.RamSize != RamSize)
        return Refuse(StateProblem::OtherRamSize, "The save state was made with RamSize " +
                                                      std::to_string(image.RamSize) + "; this emulator runs with " +
                                                      std::to_string(RamSize) + " (pv27.ini).");
    if (image.RomCrc != RomChecksum())
        return Refuse(StateProblem::OtherRom, "The save state was made with another ROM image (rom.bin).");
    return {};
}

} // namespace

uint32_t RomChecksum() { return Crc32(Memory, RomEnd); }

std::vector<uint8_t> SaveMachineState()
{
    std::vector<uint8_t> out;
    out.reserve(StateHeaderSize + StateFixedPayloadSize + RamSize);
    Writer w(out);
    w.Bytes(reinterpret_cast<const uint8_t*>(StateMagic), sizeof StateMagic);
    w.U32(StateFormatVersion);
    w.U32(0); // length and checksum, filled in below
    w.U32(0);
    w.U32(RomChecksum());
    w.U16(RamSize);
    w.Bytes(RegisterBytes, 16);
    for (uint16_t v : {PSW, CPC, CPS, Opcode, EffectiveAddress, SizeMask})
        w.U16(v);
    for (const uint8_t* cell : IoCells)
        w.Bytes(cell, 2);
    for (bool flag : {WaitLatch, HaltRequest, StepLatch, ResetLatch, RttLatch, EmulationPaused})
        w.U8(flag ? 1 : 0);
    w.I32(KeyIndex1);
    w.I32(KeyIndex2);
    w.I64(RunBudget);
    w.I32(SkipTicks);
    w.I32(TraceCount);
    w.I32(BreakAddress);
    w.Bytes(DisplayRam, DisplayRamSize + 2);
    w.Bytes(Memory + MemorySize, 2);
    w.Bytes(Memory + RomEnd, RamSize);

    const uint32_t length = uint32_t(out.size() - StateHeaderSize);
    const uint32_t crc = Crc32(out.data() + StateHeaderSize, length);
    for (int i = 0; i < 4; ++i) {
        out[12 + i] = uint8_t(length >> (8 * i));
        out[16 + i] = uint8_t(crc >> (8 * i));
    }
    return out;
}

StateCheck CheckMachineState(const std::vector<uint8_t>& bytes)
{
    Image image;
    StateCheck check = Parse(bytes, image);
    return check.Ok() ? Compare(image) : check;
}

StateCheck LoadMachineState(const std::vector<uint8_t>& bytes, bool allowOtherRom)
{
    Image image;
    StateCheck check = Parse(bytes, image);
    if (check.Ok())
        check = Compare(image);
    if (!check.Ok() && !(check.Problem == StateProblem::OtherRom && allowOtherRom))
        return check;

    std::memcpy(RegisterBytes, image.Registers, 16);
    PSW = image.Psw;
    CPC = image.Cpc;
    CPS = image.Cps;
    Opcode = image.Opcode;
    EffectiveAddress = image.EffectiveAddress;
    SizeMask = image.SizeMask;
    for (int i = 0; i < 5; ++i)
        std::memcpy(IoCells[i], image.Cells[i], 2);
    WaitLatch = image.Wait;
    HaltRequest = image.Halt;
    StepLatch = image.Step;
    ResetLatch = image.Reset;
    RttLatch = image.Rtt;
    EmulationPaused = image.Paused;
    KeyIndex1 = image.Key1;
    KeyIndex2 = image.Key2;
    RunBudget = image.Budget;
    SkipTicks = image.Skip;
    TraceCount = image.Trace;
    BreakAddress = image.Break;
    std::memcpy(DisplayRam, image.Display, sizeof image.Display);
    std::memcpy(Memory + MemorySize, image.MemoryTail, 2);
    std::memcpy(Memory + RomEnd, image.Ram, RamSize);
    return {};
}
