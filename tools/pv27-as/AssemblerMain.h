// The command line of pv27-as, apart from main so that tests can run it with their own streams.
#pragma once

#include <iosfwd>
#include <span>
#include <string_view>

// pv27-as SOURCE -o IMAGE [--list LISTING] [--symbols SYMBOLS]; args excludes the program name.
// SYMBOLS gets every label in the symbol file format of debugger/Symbols.h, in the radix in effect
// at the end of the source. Returns the exit
// status: 0; 1 after errors in the source ("file:line:column: message" on err) or after the one
// line "pv27-as: cannot write FILE: reason" for an output that could not be saved (the old file
// stays as it was); 2 after a one-line message about the command line or a source that cannot be
// read. The outputs are saved with SaveFile: a device, a FIFO or /dev/stdout is written to.
int AssemblerMain(std::span<const std::string_view> args, std::ostream& out, std::ostream& err);
