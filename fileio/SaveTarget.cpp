#include "SaveTarget.h"

#include "SaveIo.h"

#include <cerrno>
#include <cstdlib>
#include <unistd.h>

namespace {

constexpr int MaxLinks = 40; // as the kernel's own limit on a chain of links

using SaveIo::ErrorText;

// Links in /proc (where /dev/stdout and /dev/fd/N lead) stand for a process's open files: the name
// a link there shows is no place to put a new file, and the file may be open for appending.
bool IsProcessFileLink(const std::string& link)
{
    char* real = realpath(FolderOf(link).c_str(), nullptr);
    if (!real)
        return false;
    const std::string folder(real);
    std::free(real);
    return folder.rfind("/proc/", 0) == 0;
}

} // namespace

std::string FolderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

SaveTarget FindSaveTarget(const std::string& path)
{
    SaveTarget target;
    std::string current = path;
    for (int hop = 0; hop <= MaxLinks; ++hop) {
        struct stat info {};
        if (lstat(current.c_str(), &info) != 0) {
            if (errno != ENOENT)
                target.Error = ErrorText(errno);
            target.Kind = SaveTargetKind::Missing;
            target.Path = current;
            return target;
        }
        if (!S_ISLNK(info.st_mode)) {
            target.Kind = S_ISREG(info.st_mode) ? SaveTargetKind::Regular : SaveTargetKind::Other;
            target.Path = current;
            target.Info = info;
            if (S_ISDIR(info.st_mode))
                target.Error = ErrorText(EISDIR);
            return target;
        }
        if (IsProcessFileLink(current)) {
            target.Kind = SaveTargetKind::Stream;
            target.Path = path;
            if (stat(path.c_str(), &target.Info) != 0)
                target.Error = ErrorText(errno);
            return target;
        }
        std::string link(size_t(info.st_size > 0 ? info.st_size : 255) + 1, '\0');
        const ssize_t length = readlink(current.c_str(), link.data(), link.size());
        if (length <= 0 || size_t(length) >= link.size()) {
            target.Error = ErrorText(length < 0 ? errno : ENAMETOOLONG);
            return target;
        }
        link.resize(size_t(length));
        current = link.front() == '/' ? link : FolderOf(current) + "/" + link;
    }
    target.Error = ErrorText(ELOOP);
    return target;
}
