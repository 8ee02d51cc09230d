// Macros of pv27-as: a body of lines kept from .macro to .endm, and the text of one expansion.
#pragma once

#include <string>
#include <string_view>
#include <vector>

constexpr int MaxMacroDepth = 16; // macros expanding inside one another

struct MacroLine {
    std::string Text; // as read
    int File = 0;
    int Line = 0;
};

struct SourceMacro {
    std::vector<std::string> Params;
    std::vector<MacroLine> Body;
    int Statement = 0; // where .macro stands, counted through the whole source
};

// The text split at the commas that stand outside parentheses, strings and character constants,
// each part without the spaces around it. An empty text gives no parts.
std::vector<std::string> SplitArguments(std::string_view text);

// line with every parameter that stands as a whole name replaced by its argument (a missing one
// by nothing); strings, character constants and the comment stay as they are.
std::string SubstituteArguments(std::string_view line, const std::vector<std::string>& params,
                                const std::vector<std::string>& args);
