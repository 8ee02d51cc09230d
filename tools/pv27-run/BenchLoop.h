// pv27-run --bench-loop [--count N]: the processor's yardstick loop from a cold start, timed.
#pragma once

#include <string>
#include <vector>

// Returns the exit status: 0 after the last line "N instructions per second", 1 when the machine
// did not end in the loop's end state, 2 for a usage error.
int RunBenchLoop(const std::vector<std::string>& arguments);
