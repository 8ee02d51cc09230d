// Number parsing and error reporting shared by pv27-run's modes: every bad argument ends the run
// with one line on standard error and exit status 2.
#pragma once

#include <cstdint>
#include <string>

// Prints "pv27-run: message" on standard error and returns 2.
int UsageError(const std::string& message);

// Decimal digits only (no sign, no spaces), at most most; what names the option in the message.
// On failure prints the error and returns false.
bool ParseCount(const std::string& text, int64_t& value, const std::string& what, int64_t most = INT64_MAX);
