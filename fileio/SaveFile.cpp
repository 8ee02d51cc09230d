#include "SaveFile.h"

#include "SaveIo.h"
#include "SaveTarget.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

using namespace SaveIo;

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
    const Temporary temporary = CreateTemporary(target);
    const int fd = temporary.Fd;
    if (fd < 0) {
        if (old >= 0)
            close(old);
        return {Outcome::NoTemporary, {}};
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
        unlink(temporary.Path.c_str());
        return {Outcome::Failed, ErrorText(error)};
    }
    if (rename(temporary.Path.c_str(), target.Path.c_str()) != 0) {
        unlink(temporary.Path.c_str());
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
    const int fd = OpenDirectly(target);
    if (fd < 0)
        return OpenDirectlyError(target, errno);
    int error = WriteAll(fd, bytes, -1);
    if (!error)
        error = Sync(fd, regular);
    const int closeError = Close(fd);
    if (!error)
        error = closeError;
    return error ? ErrorText(error) : std::string();
}

std::string Save(const std::string& path, std::string_view bytes, bool keepTail, bool regularOnly)
{
    if (path.empty())
        return ErrorText(ENOENT);
    const SaveTarget target = FindSaveTarget(path);
    if (!target.Error.empty())
        return target.Error;
    if (regularOnly && target.Kind == SaveTargetKind::Stream)
        return "It is a program's open file, not a regular file";
    if (regularOnly && target.Kind == SaveTargetKind::Other)
        return NotRegularText(target.Info.st_mode);
    if (target.Kind == SaveTargetKind::Other || target.Kind == SaveTargetKind::Stream)
        return WriteDirectly(target, bytes);
    const Attempt attempt = ReplaceWithTemporary(target, bytes, keepTail);
    if (attempt.Result == Outcome::NoTemporary)
        return WriteInPlace(target, bytes, keepTail);
    return attempt.Error;
}

} // namespace

std::string SaveFile(const std::string& path, std::string_view bytes) { return Save(path, bytes, false, false); }

std::string SaveFileHead(const std::string& path, std::string_view bytes) { return Save(path, bytes, true, false); }

std::string SaveRegularFile(const std::string& path, std::string_view bytes) { return Save(path, bytes, false, true); }
