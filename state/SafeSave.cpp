/*
 * Writes the bytes to a ".new" file in the same folder and renames it over the target, removing it
 * again on failure.
 */
#include "SafeSave.h"

#include <fstream>
#include <system_error>

bool SaveWholeFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes, std::string& error)
{
    std::filesystem::path temporary = path;
    temporary += ".new";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (out)
            out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        // Closing flushes the buffer, so a full disk may show only here; the test below also
        // covers a failed open.
        out.close();
        if (!out) {
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
            error = "cannot write " + temporary.string();
            return false;
        }
    }
    std::error_code failure;
    std::filesystem::rename(temporary, path, failure);
    if (failure) {
        // A separate code, so that the removal does not overwrite the failure reported below.
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        error = "cannot replace " + path.string() + ": " + failure.message();
        return false;
    }
    return true;
}
