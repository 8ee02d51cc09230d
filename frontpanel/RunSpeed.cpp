/*
 * Repeats a slice until the tick's quota is full, its time is up, a skip or pause ends it, or
 * beforeSlice refuses. RunTick supplies core's slice to the shared loop in RunTickWith.
 */
#include "RunSpeed.h"

#include "core/Cpu.h"
#include "keypad/KeyLatch.h"

void RunTick(int32_t speed, const std::function<void()>& showDebugWindow,
             std::chrono::steady_clock::time_point (*clock)(), const std::function<bool()>& beforeSlice)
{
    RunTickWith(
        speed, [&showDebugWindow] { RunSlice(showDebugWindow); }, clock, beforeSlice);
}

void RunTickWith(int32_t speed, const std::function<void()>& slice, std::chrono::steady_clock::time_point (*clock)(),
                 const std::function<bool()>& beforeSlice)
{
    const auto start = speed > 0 ? std::chrono::steady_clock::time_point{} : clock();
    for (int32_t slices = 1;; ++slices) {
        if (beforeSlice && !beforeSlice())
            return;
        // Noted before the slice, so a slice that changes SkipTicks is still treated as a skipping
        // one below.
        const bool skipping = SkipTicks > 0;
        const bool runs = !skipping && !EmulationPaused && CpuSpeed > 0;
        slice();
        if (runs)
            KeyLatch::Advance(CpuSpeed); // the key latch keeps time with the processor
        if (skipping || EmulationPaused || CpuSpeed <= 0)
            return;
        // Tested after the slice, so even a slice longer than UnlimitedTickTime runs once.
        if (speed > 0 ? slices >= speed : clock() - start >= UnlimitedTickTime)
            return;
    }
}
