// --dump ADDR:LEN: bytes of the memory as the processor reads them, as text lines
// "2000: 0F 00 41 42", at most 16 bytes a line.
#pragma once

#include <cstdint>
#include <string>

constexpr int DumpBytesPerLine = 16;

// length bytes from address (address + length at most 0x10000), each line ended by '\n'. The
// display memory is write-only: 0x80-0xFF read as the ROM there, as the processor sees it.
std::string DumpText(uint16_t address, uint32_t length);
