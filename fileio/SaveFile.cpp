#include "SaveFile.h"

#include "SaveTarget.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <system_error>
#include <unistd.h>

namespace {

std::string ErrorText(int error) { return std::generic_category().message(error); }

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

// Writes all of bytes at offset, or at the descriptor's position when offset is negative.
int WriteAll(int fd, std::string_view bytes, off_t offset)
{
    return TransferAll(bytes.size(), [&](size_t done) {
        return offset < 0 ? write(fd, bytes.data() + done, bytes.size() - done)
                          : pwrite(fd, bytes.data() + done, bytes.size() - done, offset + off_t(done));
    });
}

// Reads count bytes at offset into text; 0 or the error (a file shorter than that is an error).
int ReadAll(int fd, std::string& text, size_t count, off_t offset)
{
    text.resize(count);
    return TransferAll(count, [&](size_t done) { return pread(fd, text.data() + done, count - done, offset + off_t(done)); });
}

// Pipes, terminals and devices cannot be synced and need not be.
int Sync(int fd, bool regular)
{
    if (fsync(fd) == 0 || (!regular && (errno == EINVAL || errno == EROFS)))
        return 0;
    return errno;
}

// Linux closes the descriptor even when close reports an interruption.
int Close(int fd) { return close(fd) == 0 || errno == EINTR ? 0 : errno; }

// A rename is on the disk only once its folder is.
void SyncFolder(const std::string& folder)
{
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        (void)fsync(fd);
        close(fd);
    }
}

// Copies what the file old holds from offset from on to the end of fd.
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

// clang-format off
enum class Outcome { Saved, Failed, NoTemporary };
// clang-format on

struct Attempt {
    Outcome Result;
    std::string Error;
};

Attempt ReplaceWithTemporary(const SaveTarget& target, std::string_view bytes, bool keepTail)
{
    const bool exists = target.Kind == SaveTargetKind::Regular;
    int old = -1;
    if (keepTail && exists && target.Info.st_size > off_t(bytes.size())) {
        old = open(target.Path.c_str(), O_RDONLY | O_CLOEXEC);
        if (old < 0)
            return {Outcome::NoTemporary, {}}; // its tail cannot be copied; an overwrite keeps it
    }
    std::string temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temporary = FolderOf(target.Path) + "/." + NameOf(target.Path) + "." + std::to_string(getpid()) + "-" +
                    std::to_string(attempt) + ".new";
        fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, exists ? 0600 : 0666);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0) {
        if (old >= 0)
            close(old);
        return {Outcome::NoTemporary, {}};
    }
    if (exists) {
        // Failures are no reason to give up: some file systems have no modes or owners.
        (void)fchmod(fd, target.Info.st_mode & 07777);
        if (target.Info.st_uid != geteuid() || target.Info.st_gid != getegid())
            (void)fchown(fd, target.Info.st_uid, target.Info.st_gid);
    }
    int error = WriteAll(fd, bytes, -1);
    if (!error && old >= 0)
        error = CopyTail(old, off_t(bytes.size()), fd);
    if (!error)
        error = Sync(fd, true);
    const int closeError = Close(fd);
    if (!error)
        error = closeError;
    if (old >= 0)
        close(old);
    if (error) {
        unlink(temporary.c_str());
        return {Outcome::Failed, ErrorText(error)};
    }
    if (rename(temporary.c_str(), target.Path.c_str()) != 0) {
        unlink(temporary.c_str());
        return {Outcome::NoTemporary, {}};
    }
    SyncFolder(FolderOf(target.Path));
    return {Outcome::Saved, {}};
}

// The plain overwrite, for a folder that takes no new file. The space a longer file needs is
// taken before any byte is written, and the bytes written over are kept to put back on failure.
std::string WriteInPlace(const SaveTarget& target, std::string_view bytes, bool keepTail)
{
    const char* path = target.Path.c_str();
    bool readable = true;
    int fd = open(path, O_RDWR | O_CREAT | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd < 0 && errno == EACCES) {
        readable = false;
        fd = open(path, O_WRONLY | O_CREAT | O_CLOEXEC | O_NOCTTY, 0666);
    }
    if (fd < 0)
        return ErrorText(errno);
    struct stat info {};
    if (fstat(fd, &info) != 0) {
        const int error = errno;
        close(fd);
        return ErrorText(error);
    }
    const off_t oldSize = info.st_size;
    const off_t newSize = keepTail ? std::max(oldSize, off_t(bytes.size())) : off_t(bytes.size());
    // A file cut shorter needs all of its old bytes to come back whole.
    const off_t kept = newSize < oldSize ? oldSize : std::min(oldSize, off_t(bytes.size()));
    std::string old;
    readable = readable && ReadAll(fd, old, size_t(kept), 0) == 0;

    int error = newSize > oldSize ? posix_fallocate(fd, 0, newSize) : 0;
    if (!error)
        error = WriteAll(fd, bytes, 0);
    if (!error && newSize < oldSize && ftruncate(fd, newSize) != 0)
        error = errno;
    if (!error)
        error = Sync(fd, true);
    if (error) {
        if (readable)
            (void)WriteAll(fd, old, 0);
        (void)ftruncate(fd, oldSize);
        (void)fsync(fd);
        close(fd);
        if (target.Kind == SaveTargetKind::Missing)
            unlink(path);
        return ErrorText(error);
    }
    error = Close(fd);
    return error ? ErrorText(error) : std::string();
}

// A device, FIFO or terminal takes the bytes as they come. A regular file reached through a
// process's open file (/dev/stdout redirected to a file) is appended to: a new descriptor would
// start at its beginning and write over what is there.
std::string WriteDirectly(const SaveTarget& target, std::string_view bytes)
{
    const bool regular = S_ISREG(target.Info.st_mode);
    const int fd = open(target.Path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | (regular ? O_APPEND : 0));
    if (fd < 0)
        return ErrorText(errno);
    int error = WriteAll(fd, bytes, -1);
    if (!error)
        error = Sync(fd, regular);
    const int closeError = Close(fd);
    if (!error)
        error = closeError;
    return error ? ErrorText(error) : std::string();
}

std::string Save(const std::string& path, std::string_view bytes, bool keepTail)
{
    if (path.empty())
        return ErrorText(ENOENT);
    const SaveTarget target = FindSaveTarget(path);
    if (!target.Error.empty())
        return target.Error;
    if (target.Kind == SaveTargetKind::Other || target.Kind == SaveTargetKind::Stream)
        return WriteDirectly(target, bytes);
    const Attempt attempt = ReplaceWithTemporary(target, bytes, keepTail);
    if (attempt.Result == Outcome::NoTemporary)
        return WriteInPlace(target, bytes, keepTail);
    return attempt.Error;
}

} // namespace

std::string SaveFile(const std::string& path, std::string_view bytes) { return Save(path, bytes, false); }

std::string SaveFileHead(const std::string& path, std::string_view bytes) { return Save(path, bytes, true); }
