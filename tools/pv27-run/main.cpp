// pv27-run MODE ARGUMENTS...: picks the mode by its option and hands it the remaining arguments.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "BenchLoop.h"
#ifdef PV27_RUN_FIRMWARE
#include "Firmware.h"
#endif
#include "Vectors.h"

namespace {

struct Mode {
    const char* option;
    const char* usage;
    int (*run)(const std::vector<std::string>& arguments);
};

const Mode Modes[] = {
    {"--vectors", "--vectors FILE   run processor state vectors (FILE may be - for standard input)", RunVectors},
    {"--bench-loop", "--bench-loop [--count N]   time the processor on the yardstick loop", RunBenchLoop},
};

void PrintUsage(std::FILE* out)
{
    std::fprintf(out, "usage: pv27-run MODE ARGUMENTS...\nmodes:\n");
    for (const Mode& mode : Modes)
        std::fprintf(out, "  pv27-run %s\n", mode.usage);
#ifdef PV27_RUN_FIRMWARE
    std::fprintf(out, "  pv27-run %s\n", FirmwareUsage);
#endif
}

} // namespace

int main(int argc, char** argv)
{
    if (argc >= 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        PrintUsage(stdout);
        return 0;
    }
    if (argc >= 2)
        for (const Mode& mode : Modes)
            if (std::strcmp(argv[1], mode.option) == 0)
                return mode.run(std::vector<std::string>(argv + 2, argv + argc));
#ifdef PV27_RUN_FIRMWARE
    // A firmware run has no mode option of its own: any of its options starts it.
    if (argc >= 2 && IsFirmwareOption(argv[1]))
        return RunFirmware(std::vector<std::string>(argv + 1, argv + argc));
#endif
    if (argc >= 2)
        std::fprintf(stderr, "pv27-run: unknown mode '%s'\n", argv[1]);
    PrintUsage(stderr);
    return 2;
}
