// Ctrl+C in the terminal that started the emulator, or SIGTERM or SIGHUP at logout, would end the
// process at once and lose the device's RAM written since the start. These signals become a call
// on the user-interface thread instead, so that the window takes its normal close sequence, which
// saves ram.bin. A second signal while that runs ends the program the default way.
#pragma once

#include <functional>

// Needs the application object. A later call replaces the action.
void CloseOnTerminationSignals(std::function<void()> close);
