// CRC-32 (the common reflected polynomial 0xEDB88320), as zip and PNG use it.
#pragma once

#include <cstddef>
#include <cstdint>

uint32_t Crc32(const uint8_t* data, size_t size, uint32_t crc = 0);
