// The ROM and RAM images: raw bytes, "rom.bin" from address 0x0000 and "ram.bin" from 0x2000,
// read once before the first reset; "ram.bin" is written back when the main window closes.
#pragma once

#include <QString>
#include <string>

// What became of "ram.bin" at start-up; the close sequence needs it.
enum class RamImageState {
    Missing,    // no file: the RAM starts as zeros and a new file is written at close
    Loaded,     // read, up to RamSize bytes
    Unreadable, // exists but could not be read: the RAM starts as zeros, the file is left alone
    NotRead,    // not looked at (pv27-run --no-ram): the RAM starts as zeros
};

// Fills Memory from "rom.bin" (at most 8192 bytes) and "ram.bin" (at most RamSize bytes). A missing
// "rom.bin", or an image that exists but cannot be read, gets the warning
// "Failed to load the file " + its name, and its area stays zero. Without readRam the RAM is
// cleared and "ram.bin" is not looked at.
RamImageState LoadMemoryImages(bool readRam = true);

// Writes the RamSize bytes from 0x2000 over the start of "ram.bin"; what a longer file holds beyond
// them stays. The file changes only once the whole image is on disk (SaveFileHead); on any failure
// it stays as it was, byte for byte. Returns "" or the system's reason.
std::string WriteRamImage();
// The warning for a failed save: "Failed to save the file ram.bin", and the reason on a second line.
QString RamSaveWarning(const std::string& reason);
// WriteRamImage with RamSaveWarning on failure; returns whether the file was written.
bool SaveRamImage();
