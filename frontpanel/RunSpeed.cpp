#include "RunSpeed.h"

#include "core/Cpu.h"

void RunTick(int32_t speed, const std::function<void()>& showDebugWindow)
{
    const auto start = std::chrono::steady_clock::now();
    for (int32_t slices = 1;; ++slices) {
        const bool skipping = SkipTicks > 0;
        RunSlice(showDebugWindow);
        if (skipping || EmulationPaused || CpuSpeed <= 0)
            return;
        if (speed > 0 ? slices >= speed : std::chrono::steady_clock::now() - start >= UnlimitedTickTime)
            return;
    }
}
