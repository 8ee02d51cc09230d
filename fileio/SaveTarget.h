// What a path to be saved names once its symbolic links are followed, which decides how it is
// written (SaveFile.h).
#pragma once

#include <string>
#include <sys/stat.h>

enum class SaveTargetKind {
    Missing, // nothing there yet: a new regular file
    Regular, // a regular file, to be replaced whole
    Other,   // a device, FIFO, socket or terminal: written to, never replaced
    Stream,  // a process's open file (/dev/stdout, /proc/self/fd/N): written where it stands
};

struct SaveTarget {
    SaveTargetKind Kind = SaveTargetKind::Missing;
    std::string Path;    // the last link's target (or the path itself); Stream: the path as given
    struct stat Info {}; // for Regular and Other
    std::string Error;   // why the path cannot be followed; empty when it can
};

SaveTarget FindSaveTarget(const std::string& path);

// The folder part of path ("." for a bare name) and the name after the last '/'.
std::string FolderOf(const std::string& path);
std::string NameOf(const std::string& path);
