#include "FolderLock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

FolderLock::~FolderLock() { Release(); }

FolderLockState FolderLock::Acquire(const std::string& folder)
{
    Release();
    const std::string path = folder + "/" + FolderLockName;
    // O_NONBLOCK and O_NOFOLLOW: a FIFO or a link put there in its place never holds up the start.
    const int file = ::open(path.c_str(), O_RDWR | O_CREAT | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0644);
    if (file < 0)
        return FolderLockState::NoLock;
    int result;
    do
        result = ::flock(file, LOCK_EX | LOCK_NB);
    while (result != 0 && errno == EINTR);
    if (result != 0) {
        const bool held = errno == EWOULDBLOCK;
        ::close(file);
        return held ? FolderLockState::InUse : FolderLockState::NoLock;
    }
    fd = file;
    return FolderLockState::Owned;
}

void FolderLock::Release()
{
    if (fd >= 0)
        ::close(fd); // closing the only descriptor drops the lock
    fd = -1;
}
