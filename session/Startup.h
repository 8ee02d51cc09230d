// The main window's start-up and close work that draws nothing, shared by the window and by
// pv27-run, which runs the same firmware without a window: settings, memory images, run control
// and the saving of "ram.bin".
#pragma once

#include "MemoryImages.h"

// FormCreate after the pictures exist: reads the settings, limits RamSize, sets RamTop and loads
// the memory images (warnings through ShowWarning); without readRam no "ram.bin" (LoadMemoryImages).
RamImageState CreateMachine(bool readRam = true);

// The show sequence's first steps: no key is held, and the processor runs freely, with no trace
// count and no breakpoint. The window then loads its pictures, blanks the LCD and calls CpuReset.
void ReleaseKeysAndRunFreely();

// The close sequence's work on the machine: no run slice executes any more, and "ram.bin" is
// written, unless it could not be read at start-up: it then still holds the user's RAM, which this
// run never had, and is left alone, with the warning "Failed to save the file ram.bin", so that
// the user knows this session's RAM is not kept. A RAM that was not read is not saved either, without
// a warning. Returns false when nothing was saved.
bool CloseMachine(RamImageState ramImage);
