// The system calls that SaveFile and SaveStream share, each made safe against interruptions and
// short transfers. Internal to fileio/: standard library and POSIX only.
#pragma once

#include "SaveTarget.h"

#include <string>
#include <string_view>
#include <sys/stat.h>
#include <sys/types.h>

namespace SaveIo {

// The system's one-line text for an error number, e.g. "No space left on device".
std::string ErrorText(int error);
// What a file of that mode is instead of a regular file, as "It is a FIFO, not a regular file".
std::string NotRegularText(mode_t mode);

// Writes all of bytes at offset, or at the descriptor's position when offset is negative; 0 or the
// error.
int WriteAll(int fd, std::string_view bytes, off_t offset);
// Reads count bytes at offset into text; 0 or the error (a file shorter than that is an error).
int ReadAll(int fd, std::string& text, size_t count, off_t offset);
// Copies what the file old holds from offset from on to the end of fd; 0 or the error.
int CopyTail(int old, off_t from, int fd);

// Syncs fd to the disk; pipes, terminals and devices (regular false) need not be synced.
int Sync(int fd, bool regular);
// Closes fd; 0 or the error that a delayed write reports only here.
int Close(int fd);
// Puts a rename in folder on the disk.
void SyncFolder(const std::string& folder);

// A new file beside the target, created with the target's permission bits (and, where the process
// may, its owner), open for reading and writing.
struct Temporary {
    int Fd = -1;
    std::string Path;
    int Error = 0; // why it could not be created when Fd is -1
};
Temporary CreateTemporary(const SaveTarget& target);

// Opens a target that is written to and never replaced (SaveTargetKind Other or Stream): a regular
// file reached through a process's open file is appended to, as a new descriptor would start at
// its beginning and write over what is there. The open never waits: a FIFO that no program reads
// is refused at once (ENXIO) instead of waiting for a reader. The descriptor (its writes blocking
// as usual), or -1 with errno set.
int OpenDirectly(const SaveTarget& target);
// The text for OpenDirectly's failure with error.
std::string OpenDirectlyError(const SaveTarget& target, int error);

} // namespace SaveIo
