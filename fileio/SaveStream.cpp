#include "SaveStream.h"

#include "SaveIo.h"
#include "SaveTarget.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

using namespace SaveIo;

std::string SaveStream::Open(const std::string& newPath)
{
    Abandon();
    path = newPath;
    error.clear();
    if (path.empty())
        return ErrorText(ENOENT);
    const SaveTarget found = FindSaveTarget(path);
    if (!found.Error.empty())
        return found.Error;
    target = found.Path;
    if (found.Kind == SaveTargetKind::Other || found.Kind == SaveTargetKind::Stream) {
        way = Way::Directly;
        regular = S_ISREG(found.Info.st_mode);
        fd = OpenDirectly(found);
        return fd < 0 ? OpenDirectlyError(found, errno) : std::string();
    }
    regular = true;
    Temporary created = CreateTemporary(found);
    if (created.Fd >= 0) {
        way = Way::Temporary;
        temporary = std::move(created.Path);
        fd = created.Fd;
        return {};
    }
    // Only a folder that refuses new files is a reason to write in place: on a full disk the
    // old file would be cut and then not written either.
    if (created.Error != EACCES && created.Error != EPERM)
        return ErrorText(created.Error);
    // Unlike SaveFile, a stream cannot keep the old bytes to put back: how long it grows is not
    // known, so neither can its space be taken ahead nor the old file (as large as a trace may
    // be) be held aside. The file is cut as a plain overwrite would.
    way = Way::InPlace;
    fd = open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY, 0666);
    return fd < 0 ? ErrorText(errno) : std::string();
}

bool SaveStream::Write(std::string_view bytes)
{
    if (fd < 0 && error.empty())
        error = ErrorText(EBADF);
    if (!error.empty())
        return false;
    if (const int failure = WriteAll(fd, bytes, -1)) {
        error = ErrorText(failure);
        return false;
    }
    return true;
}

std::string SaveStream::Commit()
{
    if (fd < 0)
        return error.empty() ? ErrorText(EBADF) : error;
    if (!error.empty()) {
        const std::string reason = error;
        Abandon();
        return reason;
    }
    int failure = Sync(fd, regular);
    const int closeFailure = Close(fd);
    fd = -1;
    if (!failure)
        failure = closeFailure;
    if (way != Way::Temporary)
        return failure ? ErrorText(failure) : std::string();
    bool renamed = false;
    if (!failure) {
        renamed = rename(temporary.c_str(), target.c_str()) == 0;
        if (!renamed)
            failure = errno == EACCES || errno == EPERM ? CopyInPlace() : errno;
    }
    if (renamed)
        SyncFolder(FolderOf(target));
    else
        unlink(temporary.c_str());
    temporary.clear();
    return failure ? ErrorText(failure) : std::string();
}

// A file the folder lets us write but not replace (another user's, in a folder with the sticky
// bit) gets what was written copied into it, in place.
int SaveStream::CopyInPlace()
{
    const int from = open(temporary.c_str(), O_RDONLY | O_CLOEXEC);
    if (from < 0)
        return errno;
    const int to = open(target.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC | O_NOCTTY);
    int failure = to < 0 ? errno : CopyTail(from, 0, to);
    if (!failure)
        failure = Sync(to, true);
    if (to >= 0) {
        const int closeFailure = Close(to);
        if (!failure)
            failure = closeFailure;
    }
    close(from);
    return failure;
}

void SaveStream::Abandon()
{
    if (fd < 0)
        return;
    close(fd);
    fd = -1;
    if (way == Way::Temporary) {
        unlink(temporary.c_str());
        temporary.clear();
    }
}
