// The one emulated machine: memory, devices, registers, latches and run control.
// Everything lives at namespace scope and is touched only from the user-interface thread.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <vector>

// A 16-bit little-endian storage location. Byte operations reach only the first byte, so a byte
// store into a register or an I/O register keeps bits 8-15.
//
// On a little-endian host a word is moved as one 16-bit access. Stored as two bytes, it is often
// left as two byte stores by the compiler, and the next instruction's 16-bit read of the same
// register then cannot take its value from the pending stores and waits for them to reach the cache.
struct Cell {
    uint8_t* p;

    uint16_t Word() const
    {
        if constexpr (std::endian::native == std::endian::little) {
            uint16_t v;
            std::memcpy(&v, p, 2);
            return v;
        }
        return uint16_t(p[0] | (p[1] << 8));
    }
    void SetWord(uint16_t v) const
    {
        if constexpr (std::endian::native == std::endian::little) {
            std::memcpy(p, &v, 2);
            return;
        }
        p[0] = uint8_t(v);
        p[1] = uint8_t(v >> 8);
    }
    uint8_t Byte() const { return p[0]; }
    void SetByte(uint8_t v) const { p[0] = v; }
};

constexpr uint16_t RomEnd = 0x2000;     // ROM image 0x0000-0x1FFF, RAM from here
constexpr uint32_t MemorySize = 0xE000; // backing store of 0x0000-0xDFFF
constexpr uint16_t MinRamSize = 0x0800;
constexpr uint16_t MaxRamSize = 0xC000;
constexpr int DisplayRamSize = 128;

// PSW bits.
constexpr uint16_t FlagC = 0x0001;
constexpr uint16_t FlagV = 0x0002;
constexpr uint16_t FlagZ = 0x0004;
constexpr uint16_t FlagN = 0x0008;
constexpr uint16_t FlagT = 0x0010;
constexpr uint16_t HaltModeBit = 0x0100;
// What an instruction that sets the condition codes keeps of PSW: every bit but the four, or every
// bit but N, Z and V where it leaves C as it was.
constexpr uint16_t AllButConditionCodes = uint16_t(~(FlagN | FlagZ | FlagV | FlagC)); // 0xFFF0
constexpr uint16_t AllButNZV = uint16_t(~(FlagN | FlagZ | FlagV));                    // 0xFFF1

// The size mask (SizeMask) of a word operand and of a byte operand: ANDed into an address it drops
// bit 0 of a word's and keeps a byte's (Operands.h).
constexpr uint16_t WordSizeMask = 0xFFFE;
constexpr uint16_t ByteSizeMask = 0xFFFF;

// The I/O registers at IoStart..IoEnd-1, which hide the ROM image there from the processor
// (Bus.h decodes them): the keyboard port, a write-only register, the control register and 0.
constexpr uint16_t IoStart = 0x0100;
constexpr uint16_t IoEnd = 0x0108;
constexpr uint16_t KeyboardPortAddress = 0x0100;
constexpr uint16_t WriteOnlyRegisterAddress = 0x0102;
constexpr uint16_t ControlRegisterAddress = 0x0104;
// The display memory, written at DisplayRamStart..IoStart-1; reads there see the ROM image.
constexpr uint16_t DisplayRamStart = 0x0080;
static_assert(DisplayRamStart + DisplayRamSize == IoStart);

// Control register bits, and the register as CpuReset leaves it: running, slow clock.
constexpr uint16_t ControlRunning = 0x0400;
constexpr uint16_t ControlFastClock = 0x0800;
constexpr uint16_t ControlAfterReset = 0x0500;

// The timers of the device, in milliseconds: the run timer's tick is one run slice, and the LCD
// cursor changes its phase every CursorInterval.
constexpr int RunInterval = 10;
constexpr int CursorInterval = 400;

// Each store has two spare bytes: a word access through an odd SP or PC at the last byte of a store
// (0xDFFF with the largest RAM, 0x00FF in the display memory) reaches its second byte there instead
// of outside the array. The bus never hands out those bytes otherwise.
inline uint8_t Memory[MemorySize + 2];
inline uint8_t DisplayRam[DisplayRamSize + 2];

inline uint16_t RamSize = MinRamSize;
inline uint16_t RamTop = RomEnd + MinRamSize - 1; // the last RAM address; always set with RamSize

// A RAM size as the machine takes it: limited to MinRamSize..MaxRamSize, then rounded up to a
// multiple of 16, all in 16-bit arithmetic.
constexpr uint16_t LimitRamSize(uint16_t size)
{
    if (size < MinRamSize)
        size = MinRamSize;
    if (size > MaxRamSize)
        size = MaxRamSize;
    return uint16_t((size + 15) & 0xFFF0);
}

// Sets RamSize to size (already limited) and RamTop with it.
inline void SetRamSize(uint16_t size)
{
    RamSize = size;
    RamTop = uint16_t(RomEnd + size - 1);
}

inline uint8_t KeyboardPortBytes[2];
inline uint8_t WriteOnlyRegisterBytes[2];
inline uint8_t ControlRegisterBytes[2];
inline uint8_t ZeroCellBytes[2];
inline uint8_t DiscardCellBytes[2];

inline constexpr Cell KeyboardPort{KeyboardPortBytes};
inline constexpr Cell WriteOnlyRegister{WriteOnlyRegisterBytes};
inline constexpr Cell ControlRegister{ControlRegisterBytes};
inline constexpr Cell ZeroCell{ZeroCellBytes};
inline constexpr Cell DiscardCell{DiscardCellBytes};

inline int32_t KeyIndex1 = 0; // key held with the mouse, 0 = none
inline int32_t KeyIndex2 = 0; // key held on the PC keyboard, 0 = none

// General registers R0..R7, consecutive so that a register number selects the cell.
inline uint8_t RegisterBytes[16];
inline Cell RegisterCell(unsigned n) { return Cell{RegisterBytes + 2 * (n & 7)}; }
inline constexpr Cell R0{RegisterBytes + 0};
inline constexpr Cell R1{RegisterBytes + 2};
inline constexpr Cell R2{RegisterBytes + 4};
inline constexpr Cell R3{RegisterBytes + 6};
inline constexpr Cell R4{RegisterBytes + 8};
inline constexpr Cell R5{RegisterBytes + 10};
inline constexpr Cell SP{RegisterBytes + 12};
inline constexpr Cell PC{RegisterBytes + 14};

inline uint16_t PSW = 0;
inline uint16_t CPC = 0; // HALT-mode copy of PC
inline uint16_t CPS = 0; // HALT-mode copy of PSW
inline uint16_t Opcode = 0;
inline uint16_t EffectiveAddress = 0;
inline uint16_t SizeMask = WordSizeMask; // or ByteSizeMask

inline bool WaitLatch = false;
inline bool HaltRequest = false;
inline bool StepLatch = false;
inline bool ResetLatch = false;
inline bool RttLatch = false;

// Run control of the 10 ms run slice.
inline int32_t CpuSpeed = 1000;
// 64 bits wide, so that a tick's worth at the largest speed added to a remainder cannot overflow.
inline int64_t RunBudget = 0;
inline int32_t SkipTicks = 0;
inline int32_t TraceCount = -1;
inline int32_t BreakAddress = -1;
inline bool EmulationPaused = false;
// While set, the run slice reports every step to it (Cpu.h): the debugger's instruction trace.
class StepObserver;
inline StepObserver* RunObserver = nullptr;

// Puts every variable above back to its program-start value (all memory 0, no key, latches clear,
// RamSize 2048). Used by tools and tests that run several machines one after another.
void ClearMachine();

// What a snapshot holds. Whole: every variable above but RunObserver, all of Memory, of the same
// size for every machine. Machine: the machine without how it is run - no run control (budget,
// skipped ticks, trace count, BreakAddress, the pause), no settings (CpuSpeed, RamTop) and memory
// only up to RamTop, so its size follows RamSize; the debugger's history is made of these.
enum class Snapshot : uint8_t { Whole,
                                Machine };

// The machine as bytes, and back: a snapshot in memory, for going back to an earlier point. out
// is resized and reused, so a caller that keeps its buffer takes snapshots without allocating.
// RestoreMachine refuses (false, nothing changed) bytes of another size, which for a Machine
// snapshot is also one taken with another RamSize.
void SaveMachine(std::vector<uint8_t>& out, Snapshot what = Snapshot::Whole);
bool RestoreMachine(const std::vector<uint8_t>& bytes, Snapshot what = Snapshot::Whole);
