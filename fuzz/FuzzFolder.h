// The file targets read their input from files, as the emulator does: each runs in a fresh
// temporary folder of its own, made the current folder at the first input.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Makes the folder current on first use.
void EnterFuzzFolder();
// Replaces the file name in the current folder with the bytes.
void WriteFile(const std::string& name, const uint8_t* data, size_t size);
void RemoveFile(const std::string& name);
