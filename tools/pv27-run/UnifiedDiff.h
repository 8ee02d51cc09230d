// The difference of two texts as a unified diff (three lines of context), for --expect: the
// expected text is the old one, what the run printed the new one.
#pragma once

#include <string>
#include <string_view>

// "" when the texts are equal; else the "---" and "+++" lines with the names, then the hunks. A last
// line without a line end is marked "\ No newline at end of file", as diff marks it.
std::string UnifiedDiff(std::string_view oldText, std::string_view newText, std::string_view oldName,
                        std::string_view newName);
