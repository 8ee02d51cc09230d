// pv27-run MODE ARGUMENTS...: picks the mode by its option and hands it the remaining arguments.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Vectors.h"

namespace {

struct Mode {
    const char* option;
    const char* usage;
    int (*run)(const std::vector<std::string>& arguments);
};

const Mode Modes[] = {
    {"--vectors", "--vectors FILE   run processor state vectors (FILE may be - for standard input)", RunVectors},
};

void PrintUsage(std::FILE* out)
{
    std::fprintf(out, "usage: pv27-run MODE ARGUMENTS...\nmodes:\n");
    for (const Mode& mode : Modes)
        std::fprintf(out, "  pv27-run %s\n", mode.usage);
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
    if (argc >= 2)
        std::fprintf(stderr, "pv27-run: unknown mode '%s'\n", argv[1]);
    PrintUsage(stderr);
    return 2;
}
