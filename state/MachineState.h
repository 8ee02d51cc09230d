// Save states: the whole machine (processor, latches, I/O registers, key indices, run control,
// display memory and RAM) in one versioned byte layout, checked before anything of it is applied.
// The layout is described in the README ("Save states"); every number is little-endian.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

constexpr uint32_t StateFormatVersion = 1;
constexpr char StateMagic[8] = {'P', 'V', '2', '7', 'S', 'T', 'A', 'T'};
constexpr size_t StateHeaderSize = 20;
// The fixed part of the payload; the RAM (RamSize bytes) follows it.
constexpr size_t StateFixedPayloadSize = 210;
// Larger than any state with the largest RAM: a bigger file is refused without being read whole.
constexpr size_t StateMaxFileSize = 64 * 1024;

enum class StateProblem {
    None,
    Unreadable,   // the file could not be read or written
    NotAState,    // no state of this emulator (another file, or empty)
    Truncated,    // shorter than its header says
    Corrupt,      // its checksum does not match its content, or a field is out of range
    NewerVersion, // written by a newer emulator
    OtherRamSize, // made with another RamSize: this machine cannot hold it
    OtherRom,     // made with another ROM image: may be loaded after the user agrees
};

struct StateCheck {
    StateProblem Problem = StateProblem::None;
    std::string Message; // one sentence for the user; empty when Problem is None
    bool Ok() const { return Problem == StateProblem::None; }
};

// CRC-32 of the ROM area 0x0000..0x1FFF as it stands in Memory.
uint32_t RomChecksum();

// The running machine as a state.
std::vector<uint8_t> SaveMachineState();

// Whether bytes are a state this machine can take; changes nothing.
StateCheck CheckMachineState(const std::vector<uint8_t>& bytes);

// Puts the machine into the state bytes holds. A state that CheckMachineState refuses leaves the
// machine exactly as it was, except that OtherRom is accepted when allowOtherRom is set (the ROM in
// Memory stays; only its checksum differed).
StateCheck LoadMachineState(const std::vector<uint8_t>& bytes, bool allowOtherRom);
