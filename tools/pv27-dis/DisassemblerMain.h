// The command line of pv27-dis, apart from main so that tests can run it with their own streams.
#pragma once

#include <iosfwd>
#include <span>
#include <string_view>

// pv27-dis IMAGE [--base ADDR] [--from ADDR] [--to ADDR] [--radix R] [--symbols FILE] [--source];
// args excludes the program name. With --symbols, a labelled address gets a line "name:" before
// it and branch, jump and call targets are named, as in the debug window. Returns the exit status: 0, or 2 after a one-line message on err.
int DisassemblerMain(std::span<const std::string_view> args, std::ostream& out, std::ostream& err);
