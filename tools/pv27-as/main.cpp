// pv27-as: assembles a firmware source into a raw memory image.
#include "AssemblerMain.h"

#include <iostream>
#include <string_view>
#include <vector>

int main(int argc, char** argv)
{
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    return AssemblerMain(args, std::cout, std::cerr);
}
