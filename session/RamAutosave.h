// "ram.bin" kept through a crash: while the emulator runs, the RAM is written soon after it
// changed, through the one save routine (WriteRamImage), so that a crash, kill -9 or a power cut
// costs at most MostAtRisk of changes. Nothing is written while the RAM stays as ram.bin holds it:
// a firmware at rest leaves the disk alone.
//
// - Check, every CheckInterval: a RAM that differs from ram.bin is written once it stayed the same
//   for one interval (the end of a burst of typing) or once its oldest unsaved change is
//   MostAtRisk - CheckInterval old. SaveNow writes at once (pause, hide, minimise, debug window).
// - A failed write leaves the old file whole (SaveFileHead); each kind of failure is warned about
//   once, and the next check tries again. The close sequence's save always warns on failure.
// - A ram.bin that another program changed or created since this emulator last read or wrote it
//   is never written over: one warning, and no more saves (the close sequence says it again).
// - Nothing is saved when ram.bin could not be read at start-up, or another emulator holds the
//   folder (FolderLock.h).
#pragma once

#include "MemoryImages.h"

#include <chrono>
#include <set>
#include <string>
#include <vector>

class RamAutosave {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr auto CheckInterval = std::chrono::seconds(1);
    static constexpr auto MostAtRisk = std::chrono::seconds(5);

    enum class Refusal {
        None,
        Unreadable, // ram.bin could not be read at start-up
        InUse,      // another emulator holds the folder
        Replaced,   // another program changed ram.bin
    };

    // Once the machine is created: the RAM now is what ram.bin holds (or nothing, when missing).
    void Begin(RamImageState ramImage, bool folderOwned);
    // The timer's call; saves when the rule above says so.
    void Check(Clock::time_point now);
    // Saves now if the RAM differs from ram.bin.
    void SaveNow();
    // The close sequence's save: the RAM as it is, with a warning on any failure or refusal.
    // Returns whether ram.bin now holds the RAM.
    bool SaveAtClose();

    Refusal Refused() const { return refusal; }
    int Saves() const { return saves; }

private:
    bool Differs() const;
    // Writes the RAM unless refused or replaced; warns once per kind unless atClose (always).
    bool Save(bool atClose);
    bool ReplacedByOthers() const;

    Refusal refusal = Refusal::None;
    std::vector<unsigned char> onDisk; // what ram.bin holds as far as this emulator knows
    bool fileExists = false;
    std::vector<unsigned char> lastSeen; // the RAM at the last check, while it differs
    bool dirty = false;
    Clock::time_point dirtySince;
    std::set<std::string> warned;
    int saves = 0;
};
