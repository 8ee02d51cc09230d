// Reading a file of the user's so that the open itself never blocks: a FIFO with no writer, a
// device or a terminal named where a regular file belongs is found out before anything is read.
// Standard library and POSIX only.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

enum class ReadStatus {
    Read,       // Bytes holds the file's first bytes (all of it up to the limit)
    Missing,    // nothing of that name
    NotRegular, // a FIFO, device, socket or folder: not read
    Failed,     // could not be opened or read: Reason says why
};

struct ReadResult {
    ReadStatus Status = ReadStatus::Missing;
    std::vector<unsigned char> Bytes;
    std::string Reason; // the system's text for Failed
};

// Reads at most limit bytes of the regular file at path.
ReadResult ReadRegularFile(const std::string& path, size_t limit);

// Whether path names something that exists and is no regular file (a FIFO, a device, a folder);
// a symbolic link is followed. Such a file is skipped with a warning where a regular one belongs.
bool IsSpecialFile(const std::string& path);
