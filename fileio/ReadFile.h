// Reading a file of the user's so that the open itself never blocks: a FIFO with no writer, a
// device or a terminal named where a regular file belongs is found out before anything is read.
// Every file the emulator and its tools read by a name the user chooses is opened here.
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

struct OpenResult {
    ReadStatus Status = ReadStatus::Missing; // Read: Fd is open
    int Fd = -1;
    // The system's text for Failed and Missing; for NotRegular what it is instead, as "It is a
    // FIFO, not a regular file".
    std::string Reason;
};

// Opens the regular file at path for reading, following links. The open never waits: a FIFO with
// no writer is refused at once like any other special file. The descriptor (close-on-exec, its
// reads blocking as usual) is the caller's to close.
OpenResult OpenRegularFile(const std::string& path);

struct ReadResult {
    ReadStatus Status = ReadStatus::Missing;
    std::vector<unsigned char> Bytes;
    std::string Reason; // as OpenResult's, or the system's text for a failed read
};

// Reads at most limit bytes of the regular file at path.
ReadResult ReadRegularFile(const std::string& path, size_t limit);

// As ReadRegularFile, for the input files of a command-line tool, which may be a pipe (a shell's
// <(...), /dev/stdin) or a device: those are read as they come. The open still never waits: a FIFO
// that no program writes reads as empty. A folder is NotRegular.
ReadResult ReadInputFile(const std::string& path, size_t limit);

// Whether path names something that exists and is no regular file (a FIFO, a device, a folder);
// a symbolic link is followed. Such a file is skipped with a warning where a regular one belongs.
bool IsSpecialFile(const std::string& path);

// For such a file, what it is instead, as OpenResult's Reason; "" for a regular file or nothing.
std::string SpecialFileReason(const std::string& path);
