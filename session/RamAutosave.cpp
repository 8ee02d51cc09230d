#include "RamAutosave.h"

#include "core/Def.h"
#include "fileio/ReadFile.h"
#include "host/Warning.h"

#include <cstring>

namespace {

constexpr const char* RamFile = "ram.bin";

std::vector<unsigned char> CurrentRam() { return {Memory + RomEnd, Memory + RomEnd + RamSize}; }

// The first RamSize bytes of ram.bin as loading would put them into the RAM (zeros past a
// shorter file); Missing, NotRegular or Failed otherwise.
ReadResult FileRam()
{
    ReadResult read = ReadRegularFile(RamFile, RamSize);
    if (read.Status == ReadStatus::Read)
        read.Bytes.resize(RamSize, 0);
    return read;
}

} // namespace

void RamAutosave::Begin(RamImageState ramImage, bool folderOwned)
{
    refusal = !folderOwned                            ? Refusal::InUse
              : ramImage == RamImageState::Unreadable ? Refusal::Unreadable
                                                      : Refusal::None;
    fileExists = ramImage == RamImageState::Loaded;
    onDisk = fileExists ? CurrentRam() : std::vector<unsigned char>(RamSize, 0);
    dirty = false;
    warned.clear();
    saves = 0;
}

bool RamAutosave::Differs() const
{
    return !fileExists || onDisk.size() != RamSize || std::memcmp(onDisk.data(), Memory + RomEnd, RamSize) != 0;
}

void RamAutosave::Check(Clock::time_point now)
{
    if (refusal != Refusal::None)
        return;
    // A RAM of zeros with no file yet is what a missing file gives: nothing to keep.
    if (!fileExists && std::memcmp(onDisk.data(), Memory + RomEnd, RamSize) == 0) {
        dirty = false;
        return;
    }
    if (fileExists && !Differs()) {
        dirty = false;
        return;
    }
    const std::vector<unsigned char> ram = CurrentRam();
    if (!dirty) {
        dirty = true;
        dirtySince = now;
        lastSeen = ram;
        return;
    }
    // Noticed at most CheckInterval after it happened, a change is saved within MostAtRisk.
    if (ram == lastSeen || now - dirtySince >= MostAtRisk - CheckInterval)
        Save(false);
    else
        lastSeen = ram;
}

void RamAutosave::SaveNow()
{
    if (refusal != Refusal::None)
        return;
    if (!fileExists && std::memcmp(onDisk.data(), Memory + RomEnd, RamSize) == 0)
        return;
    if (Differs())
        Save(false);
}

// Written whatever the RAM, as the close always did: a file shorter than RamSize grows to it.
bool RamAutosave::SaveAtClose() { return Save(true); }

bool RamAutosave::ReplacedByOthers() const
{
    const ReadResult file = FileRam();
    if (file.Status == ReadStatus::Missing)
        return false; // deleted: a new file takes nothing from anybody
    if (file.Status != ReadStatus::Read)
        return false; // the write reports what is wrong with it
    return !fileExists || file.Bytes != onDisk;
}

bool RamAutosave::Save(bool atClose)
{
    const auto warn = [&](const std::string& reason) {
        if (atClose || warned.insert(reason).second)
            ShowWarning(RamSaveWarning(reason));
    };
    if (refusal == Refusal::None && ReplacedByOthers())
        refusal = Refusal::Replaced;
    switch (refusal) {
    case Refusal::None: break;
    case Refusal::Unreadable:
        if (atClose)
            warn("It could not be read at the start, so this session's RAM is not saved over it.");
        return false;
    case Refusal::InUse:
        if (atClose)
            warn("Another PV-27 emulator runs in this folder and saves it; this one's RAM is not kept.");
        return false;
    case Refusal::Replaced:
        warn("Another program changed it while the emulator ran; it is not saved over.");
        return false;
    }
    if (IsSpecialFile(RamFile)) {
        warn("It is not a regular file.");
        return false;
    }
    const std::string error = WriteRamImage();
    if (!error.empty()) {
        warn(error);
        return false;
    }
    onDisk = CurrentRam();
    fileExists = true;
    dirty = false;
    ++saves;
    return true;
}
