// What the command-line tools share in reading their arguments: options with a value ("--name
// value" or "--name=value") or without, the other words between them, "--help", decimal counts,
// and the one line "tool: message" with exit status 2 that every bad command line ends in.
// Each tool keeps its own messages: the reading reports what it found, the tool words it.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace Cli {

struct OptionDef {
    std::string_view Name;
    bool TakesValue = true;
    std::string_view Alias = {}; // a second spelling, as "-o" beside "--output"
};

enum class Problem {
    None,
    UnknownOption, // Name is the option as written
    MissingValue,  // the option was the last argument
};

// One argument as read: an option (Def set; Value when it takes one), a word (Def null), or the
// problem that ended the reading, which is always the last item.
struct Argument {
    const OptionDef* Def = nullptr;
    std::string_view Name; // as written, without "=value"; the word itself for a word
    std::string_view Value;
    Problem Fault = Problem::None;
};

// Every argument that starts with "-" (but "-" alone) is an option. An option that takes a value
// takes the next argument whatever it is, or for a "--" option the text after "=". Reading stops at
// the first problem, so that a tool reports the faults of its command line in their order.
std::vector<Argument> ReadArguments(std::span<const std::string_view> args, std::span<const OptionDef> defs);

// True for a command line of just "--help" or "-h".
bool AsksForHelp(std::span<const std::string_view> args);

// Decimal digits only (no sign, no spaces, not empty) with a value of at most most.
std::optional<int64_t> ParseDecimal(std::string_view text, int64_t most = INT64_MAX);

// Writes "tool: message" and a line end to err; returns the exit status 2.
int Fail(std::ostream& err, std::string_view tool, std::string_view message);

} // namespace Cli
