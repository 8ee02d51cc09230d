// Save-state files: the machine's state written through a safe save (the old file stays whole
// until the new one is complete) and read back with every check of MachineState.
#pragma once

#include "MachineState.h"

#include <filesystem>

// Writes the running machine's state to path.
StateCheck SaveStateFile(const std::filesystem::path& path);

// Loads the state in path into the machine; on any refusal the machine is left as it was.
StateCheck LoadStateFile(const std::filesystem::path& path, bool allowOtherRom);

// Reads path whole, refusing files larger than a state can be.
StateCheck ReadStateBytes(const std::filesystem::path& path, std::vector<uint8_t>& bytes);
