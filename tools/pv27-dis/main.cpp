// pv27-dis: lists a raw memory image as the debug window would disassemble it.
#include "DisassemblerMain.h"

#include <iostream>
#include <string_view>
#include <vector>

int main(int argc, char** argv)
{
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    return DisassemblerMain(args, std::cout, std::cerr);
}
