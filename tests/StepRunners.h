// The three ways the processor is driven (single steps, the run loop, the run slice), for tests that
// must see the same behaviour through each.
#pragma once

#include "core/Cpu.h"

#include <functional>
#include <utility>
#include <vector>

using Runner = std::function<void(int steps)>;

inline const std::vector<std::pair<const char*, Runner>>& Runners()
{
    static const std::vector<std::pair<const char*, Runner>> runners = {
        {"CpuStep",
         [](int steps) {
             for (int i = 0; i < steps; ++i)
                 CpuStep();
         }},
        {"CpuRunSteps", [](int steps) { CpuRunSteps(steps); }},
        {"RunSlice",
         [](int steps) {
             CpuSpeed = 8 * steps; // the slow clock costs 8 units a step
             RunSlice([] {});
         }},
    };
    return runners;
}
