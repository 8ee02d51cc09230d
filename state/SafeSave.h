// Writes a whole file so that a failure at any point leaves the old file as it was: the bytes go to
// a temporary file beside it, which then replaces the old one in one rename.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// False with a reason in error when the file could not be written.
bool SaveWholeFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes, std::string& error);
