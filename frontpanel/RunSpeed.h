// One run-timer tick at the window's speed: a multiple of the normal slice, or as many slices as
// fit in a share of the tick (unlimited), so that the window stays responsive.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>

inline constexpr auto UnlimitedTickTime = std::chrono::milliseconds(8);

// speed is a multiple of CpuSpeed (1 is the normal speed), or 0 for unlimited, which runs slices
// until clock says UnlimitedTickTime has passed. A tick that skips (SkipTicks), or in which the
// emulation pauses (the debug window shows), runs one slice only, so skipping and the run slice's
// own rules stay as at the normal speed.
// beforeSlice, when given, is called before every slice; false ends the tick there (a replay that
// reached its end).
void RunTick(int32_t speed, const std::function<void()>& showDebugWindow,
             std::chrono::steady_clock::time_point (*clock)() = std::chrono::steady_clock::now,
             const std::function<bool()>& beforeSlice = {});
// The same tick with slice in place of core's run slice (the debugger's engine runs it then).
void RunTickWith(int32_t speed, const std::function<void()>& slice,
                 std::chrono::steady_clock::time_point (*clock)() = std::chrono::steady_clock::now,
                 const std::function<bool()>& beforeSlice = {});
