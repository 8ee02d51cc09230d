/*
 * Moves save states between files and the machine: the file routines report in their own ways, and
 * this code turns their results into a StateCheck. The place selects the routine, regular files
 * only or other kinds too, while the content is judged by LoadMachineState.
 */
#include "StateFile.h"

#include "fileio/ReadFile.h"
#include "fileio/SaveFile.h"

StateCheck ReadStateBytes(const std::filesystem::path& path, std::vector<uint8_t>& bytes, StatePlace place)
{
    // One byte beyond the limit is asked for, so 65536 bytes pass and a 65537th proves the file
    // too large.
    const ReadResult read = place == StatePlace::RegularFile ? ReadRegularFile(path.string(), StateMaxFileSize + 1)
                                                             : ReadInputFile(path.string(), StateMaxFileSize + 1);
    if (read.Status != ReadStatus::Read) {
        // The window's FIFO or device is refused before a byte is read.
        const std::string reason = read.Status == ReadStatus::NotRegular ? ": " + read.Reason : std::string();
        return {StateProblem::Unreadable, "Cannot read the file " + path.string() + reason + "."};
    }
    if (read.Bytes.size() > StateMaxFileSize)
        return {StateProblem::NotAState, "The file is far larger than a save state of this emulator."};
    bytes.assign(read.Bytes.begin(), read.Bytes.end());
    return {};
}

StateCheck SaveStateFile(const std::filesystem::path& path, StatePlace place)
{
    // The state is complete in memory before the file is touched.
    const std::vector<uint8_t> bytes = SaveMachineState();
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    const std::string error =
        place == StatePlace::RegularFile ? SaveRegularFile(path.string(), text) : SaveFile(path.string(), text);
    if (!error.empty())
        return {StateProblem::Unreadable, "Cannot save the state to " + path.string() + ": " + error + "."};
    return {};
}

StateCheck LoadStateFile(const std::filesystem::path& path, bool allowOtherRom)
{
    std::vector<uint8_t> bytes;
    // AnyFile is named because ReadStateBytes takes regular files by default.
    if (StateCheck read = ReadStateBytes(path, bytes, StatePlace::AnyFile); !read.Ok())
        return read;
    return LoadMachineState(bytes, allowOtherRom);
}
