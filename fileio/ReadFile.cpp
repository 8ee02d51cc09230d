#include "ReadFile.h"

#include "SaveIo.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

ReadResult ReadRegularFile(const std::string& path, size_t limit)
{
    ReadResult result;
    // O_NONBLOCK: opening a FIFO with no writer returns at once instead of waiting for one.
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
    if (!S_ISREG(info.st_mode)) {
        result.Status = ReadStatus::NotRegular;
        result.Reason = "not a regular file";
        ::close(fd);
        return result;
    }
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
    result.Status = ReadStatus::Read;
    return result;
}

bool IsSpecialFile(const std::string& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode);
}
