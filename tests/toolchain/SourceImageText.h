// What the pv27-as tests compare an assembled source with: words as the little-endian bytes they
// assemble to, and the errors as "line:column: text" lines.
#pragma once

#include "toolchain/FirmwareAsm.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

inline std::vector<uint8_t> Bytes(std::initializer_list<uint16_t> words)
{
    std::vector<uint8_t> bytes;
    for (uint16_t w : words)
        bytes.insert(bytes.end(), {uint8_t(w), uint8_t(w >> 8)});
    return bytes;
}

inline std::string ErrorsText(const SourceImage& image)
{
    std::string text;
    for (const SourceMessage& e : image.Errors)
        text += std::to_string(e.Line) + ":" + std::to_string(e.Column) + ": " + e.Text + "\n";
    return text;
}
