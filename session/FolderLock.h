// One emulator per run folder: the lock file "pv27.lock" there, locked with flock for as long as
// the emulator runs. The system drops the lock when the process ends in any way (a crash, kill -9),
// so a lock is never left behind; the file itself stays and means nothing without it.
#pragma once

#include <string>

enum class FolderLockState {
    Owned,  // this emulator holds the folder
    InUse,  // another process holds it
    NoLock, // no lock file could be made (a read-only folder): nobody can tell, nothing is held
};

class FolderLock {
public:
    FolderLock() = default;
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    ~FolderLock();

    // Takes the lock of folder without waiting.
    FolderLockState Acquire(const std::string& folder = ".");
    void Release();

private:
    int fd = -1;
};

inline constexpr const char* FolderLockName = "pv27.lock";
