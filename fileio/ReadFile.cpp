#include "ReadFile.h"

#include "SaveIo.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using SaveIo::NotRegularText;

namespace {

// Opens path for reading without waiting, then lets its reads wait as usual: on a FIFO that no
// program writes, a read gives the end of the file at once.
OpenResult OpenForReading(const std::string& path, bool regularOnly)
{
    OpenResult result;
    // O_NONBLOCK: opening a FIFO with no writer returns at once instead of waiting for one, and a
    // device that waits for a carrier does not wait either.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        result.Status = errno == ENOENT ? ReadStatus::Missing : ReadStatus::Failed;
        result.Reason = SaveIo::ErrorText(errno);
        return result;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        result.Status = ReadStatus::Failed;
        result.Reason = SaveIo::ErrorText(errno);
        ::close(fd);
        return result;
    }
    if (regularOnly ? !S_ISREG(info.st_mode) : S_ISDIR(info.st_mode)) {
        result.Status = ReadStatus::NotRegular;
        result.Reason = NotRegularText(info.st_mode);
        ::close(fd);
        return result;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0)
        (void)::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    result.Status = ReadStatus::Read;
    result.Fd = fd;
    return result;
}

ReadResult ReadOpened(OpenResult opened, size_t limit)
{
    ReadResult result;
    result.Status = opened.Status;
    result.Reason = std::move(opened.Reason);
    if (opened.Status != ReadStatus::Read)
        return result;
    const int fd = opened.Fd;
    result.Bytes.resize(limit);
    size_t total = 0;
    while (total < limit) {
        const ssize_t got = ::read(fd, result.Bytes.data() + total, limit - total);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            result.Status = ReadStatus::Failed;
            result.Reason = SaveIo::ErrorText(errno);
            result.Bytes.clear();
            ::close(fd);
            return result;
        }
        if (got == 0)
            break;
        total += size_t(got);
    }
    ::close(fd);
    result.Bytes.resize(total);
    return result;
}

} // namespace

OpenResult OpenRegularFile(const std::string& path) { return OpenForReading(path, true); }

ReadResult ReadRegularFile(const std::string& path, size_t limit) { return ReadOpened(OpenForReading(path, true), limit); }

ReadResult ReadInputFile(const std::string& path, size_t limit) { return ReadOpened(OpenForReading(path, false), limit); }

bool IsSpecialFile(const std::string& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode);
}

std::string SpecialFileReason(const std::string& path)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || S_ISREG(info.st_mode))
        return {};
    return NotRegularText(info.st_mode);
}
