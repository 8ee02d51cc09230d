/*
 * Brings the machine up and shuts it down. The caller must keep the RamImageState that
 * CreateMachine returns and pass it to CloseMachine, which decides by it whether ram.bin may be
 * written.
 */
#include "Startup.h"

#include "Settings.h"
#include "core/Def.h"
#include "host/Warning.h"

RamImageState CreateMachine(bool readRam)
{
    ReadSettings();
    SetRamSize(LimitRamSize(RamSize));
    return LoadMemoryImages(readRam);
}

void ReleaseKeysAndRunFreely()
{
    KeyIndex1 = 0;
    KeyIndex2 = 0;
    EmulationPaused = false;
    SkipTicks = 0;
    TraceCount = -1;
    BreakAddress = -1;
}

bool CloseMachine(RamImageState ramImage)
{
    // Comes before the early returns, so the machine is paused whatever the state.
    EmulationPaused = true;
    if (ramImage == RamImageState::NotRead)
        return false;
    if (ramImage != RamImageState::Unreadable)
        return SaveRamImage();
    ShowWarning(RamSaveWarning("It could not be read at the start, so this session's RAM is not saved over it."));
    return false;
}
