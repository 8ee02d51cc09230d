#include "Arguments.h"

#include <cstdio>

int UsageError(const std::string& message)
{
    std::fprintf(stderr, "pv27-run: %s\n", message.c_str());
    return 2;
}

bool ParseCount(const std::string& text, int64_t& value, const std::string& what, int64_t most)
{
    int64_t result = 0;
    bool ok = !text.empty();
    for (char c : text) {
        if (c < '0' || c > '9' || result > (most - (c - '0')) / 10) {
            ok = false;
            break;
        }
        result = result * 10 + (c - '0');
    }
    if (!ok) {
        UsageError(what + ": bad number '" + text + "' (expected 0.." + std::to_string(most) + ")");
        return false;
    }
    value = result;
    return true;
}
