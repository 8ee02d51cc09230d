#include "FuzzFolder.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

char Folder[] = "/tmp/pv27-fuzz-XXXXXX";

// At a normal exit the folder goes; after a finding it stays, with the files of the failing input.
void RemoveFolder()
{
    std::error_code ignored;
    std::filesystem::current_path("/", ignored);
    std::filesystem::remove_all(Folder, ignored);
}

} // namespace

void EnterFuzzFolder()
{
    static bool entered = false;
    if (entered)
        return;
    if (!mkdtemp(Folder))
        std::abort();
    std::filesystem::current_path(Folder);
    std::atexit(RemoveFolder);
    entered = true;
}

void WriteFile(const std::string& name, const uint8_t* data, size_t size)
{
    std::ofstream file(name, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    if (!file)
        std::abort();
}

void RemoveFile(const std::string& name) { std::remove(name.c_str()); }
