#include "SaveIo.h"

#include <cerrno>
#include <fcntl.h>
#include <system_error>
#include <unistd.h>

namespace SaveIo {

namespace {

// Repeats transfer(done) (one read or write of the rest, from byte done on) until count bytes have
// gone, through interruptions and short transfers. Returns 0 or the error (an end of file is EIO).
template <class Transfer> int TransferAll(size_t count, Transfer transfer)
{
    size_t done = 0;
    while (done < count) {
        const ssize_t n = transfer(done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return n < 0 ? errno : EIO;
        done += size_t(n);
    }
    return 0;
}

} // namespace

std::string ErrorText(int error) { return std::generic_category().message(error); }

std::string NotRegularText(mode_t mode)
{
    const char* what = S_ISFIFO(mode)                   ? "a FIFO"
                       : S_ISDIR(mode)                  ? "a folder"
                       : S_ISCHR(mode) || S_ISBLK(mode) ? "a device"
                       : S_ISSOCK(mode)                 ? "a socket"
                                                        : "no regular file";
    return std::string("It is ") + what + ", not a regular file";
}

int WriteAll(int fd, std::string_view bytes, off_t offset)
{
    return TransferAll(bytes.size(), [&](size_t done) {
        return offset < 0 ? write(fd, bytes.data() + done, bytes.size() - done)
                          : pwrite(fd, bytes.data() + done, bytes.size() - done, offset + off_t(done));
    });
}

int ReadAll(int fd, std::string& text, size_t count, off_t offset)
{
    text.resize(count);
    return TransferAll(count, [&](size_t done) { return pread(fd, text.data() + done, count - done, offset + off_t(done)); });
}

int CopyTail(int old, off_t from, int fd)
{
    char chunk[1 << 16];
    for (off_t at = from;;) {
        const ssize_t n = pread(old, chunk, sizeof chunk, at);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return errno;
        if (n == 0)
            return 0;
        if (const int error = WriteAll(fd, std::string_view(chunk, size_t(n)), -1))
            return error;
        at += n;
    }
}

int Sync(int fd, bool regular)
{
    if (fsync(fd) == 0 || (!regular && (errno == EINVAL || errno == EROFS)))
        return 0;
    return errno;
}

// Linux closes the descriptor even when close reports an interruption.
int Close(int fd) { return close(fd) == 0 || errno == EINTR ? 0 : errno; }

void SyncFolder(const std::string& folder)
{
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        (void)fsync(fd);
        close(fd);
    }
}

Temporary CreateTemporary(const SaveTarget& target)
{
    const bool exists = target.Kind == SaveTargetKind::Regular;
    Temporary temporary;
    for (int attempt = 0; attempt < 100 && temporary.Fd < 0; ++attempt) {
        temporary.Path = FolderOf(target.Path) + "/." + NameOf(target.Path) + "." + std::to_string(getpid()) + "-" +
                         std::to_string(attempt) + ".new";
        temporary.Fd = open(temporary.Path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, exists ? 0600 : 0666);
        temporary.Error = temporary.Fd < 0 ? errno : 0;
        if (temporary.Fd < 0 && errno != EEXIST)
            break;
    }
    if (temporary.Fd >= 0 && exists) {
        // Failures are no reason to give up: some file systems have no modes or owners.
        (void)fchmod(temporary.Fd, target.Info.st_mode & 07777);
        if (target.Info.st_uid != geteuid() || target.Info.st_gid != getegid())
            (void)fchown(temporary.Fd, target.Info.st_uid, target.Info.st_gid);
    }
    return temporary;
}

int OpenDirectly(const SaveTarget& target)
{
    const bool regular = S_ISREG(target.Info.st_mode);
    // O_NONBLOCK: a FIFO with no reader fails with ENXIO at once rather than waiting for one, and a
    // device that waits for a carrier does not wait either.
    const int fd = open(target.Path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY | (regular ? O_APPEND : 0));
    if (fd < 0)
        return -1;
    // Once open, the bytes go at the reader's pace, as they would to any pipe.
    const int flags = fcntl(fd, F_GETFL);
    if (flags >= 0)
        (void)fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return fd;
}

std::string OpenDirectlyError(const SaveTarget& target, int error)
{
    if (error == ENXIO && S_ISFIFO(target.Info.st_mode))
        return "It is a FIFO that no program reads";
    return ErrorText(error);
}

} // namespace SaveIo
