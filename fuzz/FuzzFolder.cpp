#include "FuzzFolder.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

void EnterFuzzFolder()
{
    static bool entered = false;
    if (entered)
        return;
    char pattern[] = "/tmp/pv27-fuzz-XXXXXX";
    if (!mkdtemp(pattern))
        std::abort();
    std::filesystem::current_path(pattern);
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
