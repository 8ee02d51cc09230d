// The processor's entry points: reset, one step, and the run slice of the 10 ms run timer.
#pragma once

#include <cstdint>
#include <functional>

#include "Def.h"

void CpuReset();

// Executes one step and returns its cost in time units (1, 8 or 64).
int32_t CpuStep();

// Performs the trap entry for vector v: pushes PSW and PC, loads both from the vector.
void TrapEntry(uint16_t vector);

// One tick of the run timer. showDebugWindow is called when a trace count runs out or PC reaches
// BreakAddress; it is expected to pause emulation (EmulationPaused, TraceCount, BreakAddress).
void RunSlice(const std::function<void()>& showDebugWindow);
