/*
 * Turns option text into numbers and reports failures; ParseCount sets its output only on success,
 * and its caller must itself return exit status 2.
 */
#include "Arguments.h"

#include "tools/cli/CommandLine.h"

#include <iostream>

int UsageError(const std::string& message) { return Cli::Fail(std::cerr, "pv27-run", message); }

bool ParseCount(const std::string& text, int64_t& value, const std::string& what, int64_t most)
{
    const auto result = Cli::ParseDecimal(text, most);
    if (!result) {
        UsageError(what + ": bad number '" + text + "' (expected 0.." + std::to_string(most) + ")");
        return false;
    }
    value = *result;
    return true;
}
