// Save-state files: the machine's state written through a safe save (the old file stays whole
// until the new one is complete) and read back with every check of MachineState.
#pragma once

#include "MachineState.h"

#include <filesystem>

// Where a state may be read and written: pv27-run takes a pipe, a FIFO, a device or /dev/stdout as
// for its other files (the open never waits: a FIFO that no program reads is refused, one that no
// program writes reads as empty); the window, which must never wait on another program, takes only
// regular files.
enum class StatePlace { AnyFile,
                        RegularFile };

// Writes the running machine's state to path.
StateCheck SaveStateFile(const std::filesystem::path& path, StatePlace place = StatePlace::AnyFile);

// Loads the state in path (StatePlace::AnyFile) into the machine; on any refusal the machine is left
// as it was.
StateCheck LoadStateFile(const std::filesystem::path& path, bool allowOtherRom);

// Reads path whole, refusing files larger than a state can be.
StateCheck ReadStateBytes(const std::filesystem::path& path, std::vector<uint8_t>& bytes,
                          StatePlace place = StatePlace::RegularFile);
