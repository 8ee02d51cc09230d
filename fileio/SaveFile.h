// Writing a file so that a failure never costs the user the file that was there: every file the
// emulator and its tools write goes through here. Standard library and POSIX only.
#pragma once

#include <string>
#include <string_view>

// Makes bytes the whole content of the file at path. Returns "" once every byte is on the disk
// (written, synced and closed), else a one-line reason (the system's text for the error, e.g.
// "No space left on device"); the file then holds what it held before, byte for byte.
// - A regular file, or a new one, is written to a temporary file beside it, synced and renamed over
//   it; the old file's permission bits (and, where the process may, its owner) carry over.
// - When no temporary file can be created or renamed there (a folder the user may not create files
//   in), the file is written in place, as a plain overwrite would; the old bytes are put back if
//   that write fails.
// - Something that exists and is not a regular file (a device, a FIFO, a terminal, /dev/stdout) is
//   written to directly and never replaced by a regular file. Its open never waits: a FIFO that no
//   program reads is refused at once ("It is a FIFO that no program reads").
// - A symbolic link is followed: the file it leads to is written and the link stays.
std::string SaveFile(const std::string& path, std::string_view bytes);

// As SaveFile, but bytes replace only the first bytes.size() bytes of the file: whatever the file
// holds beyond them stays as it is.
std::string SaveFileHead(const std::string& path, std::string_view bytes);

// As SaveFile, for a file that the window writes while the user waits for it (a save state): a
// path that leads to anything but a regular file or nothing yet (a FIFO, a device, /dev/stdout) is
// refused with the reason "It is a FIFO, not a regular file" and neither written to nor replaced,
// so that no reader, or a slow one, can hold the window.
std::string SaveRegularFile(const std::string& path, std::string_view bytes);
