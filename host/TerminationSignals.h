// Ctrl+C in the terminal that started the emulator, or SIGTERM or SIGHUP at logout, would end the
// process at once and lose the device's RAM written since the start. These signals become a call
// on the user-interface thread instead, so that the window takes its normal close sequence, which
// saves ram.bin. Further signals never cut that close short; only when the window has not begun it
// within 3 s of the first signal (the window is stuck) does a further signal end the program the
// default way. A signal that was ignored when the handlers were set (SIGHUP under nohup) stays
// ignored.
#pragma once

#include <functional>

// Needs the application object; called before anything may show a warning box. A signal that
// arrives before CloseOnTerminationSignals names the action closes the open warning box, shows no
// further one, and is acted on as soon as the action is named. Each call starts afresh, without
// an action.
void CatchTerminationSignals();

// Names the action (a later call replaces it), catching the signals first if that has not been done.
void CloseOnTerminationSignals(std::function<void()> close);

// A signal has come: warnings go to standard error instead of a box that would wait for a person.
bool TerminationRequested();
