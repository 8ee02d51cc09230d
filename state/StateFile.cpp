#include "StateFile.h"

#include "fileio/SaveFile.h"

#include <fstream>

StateCheck ReadStateBytes(const std::filesystem::path& path, std::vector<uint8_t>& bytes)
{
    const StateCheck unreadable{StateProblem::Unreadable, "Cannot read the file " + path.string() + "."};
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return unreadable;
    bytes.assign(StateMaxFileSize + 1, 0);
    in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size()));
    if (in.bad())
        return unreadable;
    bytes.resize(size_t(in.gcount()));
    if (bytes.size() > StateMaxFileSize)
        return {StateProblem::NotAState, "The file is far larger than a save state of this emulator."};
    return {};
}

StateCheck SaveStateFile(const std::filesystem::path& path)
{
    const std::vector<uint8_t> bytes = SaveMachineState();
    const std::string error =
        SaveFile(path.string(), std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    if (!error.empty())
        return {StateProblem::Unreadable, "Cannot save the state to " + path.string() + ": " + error + "."};
    return {};
}

StateCheck LoadStateFile(const std::filesystem::path& path, bool allowOtherRom)
{
    std::vector<uint8_t> bytes;
    if (StateCheck read = ReadStateBytes(path, bytes); !read.Ok())
        return read;
    return LoadMachineState(bytes, allowOtherRom);
}
