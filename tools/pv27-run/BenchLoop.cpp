// Runs the yardstick loop of bench/LoopWords.h with CpuStep in a process of its own, so that the
// whole process can be timed beside another simulator running the same words.
#include "BenchLoop.h"

#include <chrono>
#include <cstdint>
#include <cstdio>

#include "Arguments.h"
#include "bench/LoopWords.h"
#include "core/Cpu.h"

int RunBenchLoop(const std::vector<std::string>& arguments)
{
    // Without --count the loop runs its full length, the one count whose end state is checked
    // below.
    int64_t count = LoopBench::LoopInstructionCount;
    for (size_t i = 0; i < arguments.size(); ++i) {
        // A trailing --count with no value fails this test and is reported as an unknown option.
        // If the option is repeated, the last value wins.
        if (arguments[i] == "--count" && i + 1 < arguments.size()) {
            if (!ParseCount(arguments[++i], count, "--count"))
                return 2;
        } else {
            return UsageError("--bench-loop: unknown option '" + arguments[i] + "'");
        }
    }

    // Clearing and loading come before the clock starts, so the time covers only CpuRunSteps.
    ClearMachine();
    LoopBench::LoadLoop();
    const auto start = std::chrono::steady_clock::now();
    CpuRunSteps(count);
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;

    int status = 0;
    // The expected end state holds for the full count alone; another count gets a notice and still
    // returns 0.
    if (count == LoopBench::LoopInstructionCount) {
        const std::string error = LoopBench::LoopEndStateError();
        if (!error.empty()) {
            std::fprintf(stderr, "pv27-run: wrong end state: %s\n", error.c_str());
            status = 1;
        }
    } else {
        std::fprintf(stderr, "pv27-run: %lld is not the loop's full count %lld: end state not checked\n",
                     static_cast<long long>(count), static_cast<long long>(LoopBench::LoopInstructionCount));
    }
    // --count 0 is accepted, and a zero elapsed time prints a rate of 0 instead of dividing by it.
    const double seconds = elapsed.count();
    std::printf("%lld instructions in %.3f s\n", static_cast<long long>(count), seconds);
    std::printf("%.0f instructions per second\n", seconds > 0 ? double(count) / seconds : 0.0);
    return status;
}
