// A scratch folder for file tests, with the ways to make a save fail that a test can set up: a
// file size limit, a small file system filled up, a folder that takes no new file.
#pragma once

#include "FileSizeLimit.h"
#include "Privileges.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

inline std::string Pattern(size_t size, int salt)
{
    std::string bytes(size, '\0');
    for (size_t n = 0; n < size; ++n)
        bytes[n] = char((n * 7 + size_t(salt)) ^ (n >> 8));
    return bytes;
}

inline std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    ASSERT_TRUE(out.flush()) << path;
}

inline struct stat StatOf(const std::string& path)
{
    struct stat info {};
    lstat(path.c_str(), &info);
    return info;
}

// The process's umask, which a new file's mode passes through.
inline mode_t CurrentUmask()
{
    const mode_t mask = umask(0);
    umask(mask);
    return mask;
}

// The names in folder, sorted.
inline std::vector<std::string> Names(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class ScratchFolder : public ::testing::Test {
protected:
    std::string Folder;

    void SetUp() override
    {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/pv27-fileio-XXXXXX";
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        Folder = pattern;
        chmod(Folder.c_str(), 0755); // others (the unprivileged user of some tests) may enter
    }

    void TearDown() override
    {
        for (const std::string& mount : Mounts)
            umount2(mount.c_str(), MNT_DETACH);
        chmod(Folder.c_str(), 0755);
        std::error_code ignored;
        std::filesystem::remove_all(Folder, ignored);
    }

    std::string In(const std::string& name) const { return Folder + "/" + name; }

    // A 256 KiB file system at Folder/name, or "" when none can be mounted here; inodes limits how
    // many files and folders it holds (its own top folder counts), 0 none.
    std::string SmallFileSystem(const std::string& name, int inodes = 0)
    {
        const std::string path = In(name);
        std::filesystem::create_directory(path);
        const std::string options = "size=256k,mode=0755" + (inodes ? ",nr_inodes=" + std::to_string(inodes) : "");
        if (mount("tmpfs", path.c_str(), "tmpfs", 0, options.c_str()) != 0)
            return "";
        Mounts.push_back(path);
        return path;
    }

    // Fills the file system that folder lies on until not one more byte fits.
    static void FillUp(const std::string& folder)
    {
        const int fd = open((folder + "/filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(fd, 0);
        const std::string block(4096, 'F');
        while (write(fd, block.data(), block.size()) > 0) {
        }
        while (write(fd, "F", 1) > 0) {
        }
        close(fd);
    }

private:
    std::vector<std::string> Mounts;
};
