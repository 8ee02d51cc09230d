// pv27-run --vectors FILE: processor state vectors, JSON cases in, JSON results out.
#pragma once

#include <string>
#include <vector>

// Returns the exit status: 0 after printing every result, 2 (with a message on standard error and
// nothing on standard output) for a usage error, an unreadable or malformed file, or a bad case.
int RunVectors(const std::vector<std::string>& arguments);
