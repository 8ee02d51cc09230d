// The firmware a launch or an attach names: a source that the adapter assembles itself, with its
// labels and the line of every instruction, or a ROM image with its symbol and line files.
#pragma once

#include "Session.h"

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace Dap {

struct FirmwareImage {
    uint16_t Base = 0; // the address of Bytes[0]
    std::vector<uint8_t> Bytes;
};

// Reads "source", or "rom" with the optional "symbols" and "lines", into image and program.
// Returns an error text for the client, "" on success. With needImage false (an attach, whose
// device already runs its firmware) "source" or "lines" alone give the names and lines.
std::string ReadProgram(const nlohmann::json& arguments, bool needImage, FirmwareImage& image, Program& program);

} // namespace Dap
