// Memory travels in the protocol as base64 (readMemory, writeMemory).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Dap {

std::string EncodeBase64(const std::vector<uint8_t>& bytes);
// Nothing for text that is not base64 (padding optional, no blanks).
std::optional<std::vector<uint8_t>> DecodeBase64(std::string_view text);

} // namespace Dap
