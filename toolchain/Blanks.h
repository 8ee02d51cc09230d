// Skipping the blanks between the parts of a source line, for every reader of assembler source.
#pragma once

#include <cstddef>
#include <string_view>

// The index of the first character at or after i that is not a space.
inline size_t SkipBlanks(std::string_view text, size_t i)
{
    while (i < text.size() && text[i] == ' ')
        ++i;
    return i;
}
