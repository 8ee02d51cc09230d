// The command line of pv27-as, apart from main so that tests can run it with their own streams.
#pragma once

#include <iosfwd>
#include <span>
#include <string_view>

// pv27-as SOURCE -o IMAGE [--list LISTING]; args excludes the program name. Returns the exit
// status: 0; 1 after errors in the source ("file:line:column: message" on err); 2 after a
// one-line message about the command line or a file that cannot be read or written.
int AssemblerMain(std::span<const std::string_view> args, std::ostream& out, std::ostream& err);
