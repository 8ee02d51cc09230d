/*
 * Reads a command line against a table of options. ReadArguments goes through the arguments once,
 * looks each option up with FindDef and returns items in their order, ending at the first problem.
 * The items hold views, so the argument texts and the option table must outlive them.
 */
#include "CommandLine.h"

#include <ostream>

namespace Cli {

namespace {

const OptionDef* FindDef(std::string_view name, std::span<const OptionDef> defs)
{
    for (const OptionDef& def : defs)
        if (name == def.Name || (!def.Alias.empty() && name == def.Alias))
            return &def;
    return nullptr;
}

} // namespace

std::vector<Argument> ReadArguments(std::span<const std::string_view> args, std::span<const OptionDef> defs)
{
    std::vector<Argument> items;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        if (!arg.starts_with("-") || arg.size() == 1) {
            items.push_back({nullptr, arg, {}, Problem::None});
            continue;
        }
        std::string_view name = arg;
        std::optional<std::string_view> value;
        // "--out=a=b" splits at the first "=" into "--out" and "a=b". An option with a single dash
        // is looked up whole.
        if (const size_t eq = arg.find('='); arg.starts_with("--") && eq != std::string_view::npos) {
            name = arg.substr(0, eq);
            value = arg.substr(eq + 1);
        }
        const OptionDef* def = FindDef(name, defs);
        // A value given to an option that takes none is also reported as an unknown option.
        if (!def || (!def->TakesValue && value)) {
            items.push_back({nullptr, name, {}, Problem::UnknownOption});
            break;
        }
        if (def->TakesValue && !value) {
            if (i + 1 >= args.size()) {
                items.push_back({def, name, {}, Problem::MissingValue});
                break;
            }
            value = args[++i];
        }
        // "--name=" yields an empty value and no problem, so a tool that needs text must check for
        // it.
        items.push_back({def, name, value.value_or(std::string_view()), Problem::None});
    }
    return items;
}

bool AsksForHelp(std::span<const std::string_view> args)
{
    return args.size() == 1 && (args[0] == "--help" || args[0] == "-h");
}

std::optional<int64_t> ParseDecimal(std::string_view text, int64_t most)
{
    if (text.empty())
        return std::nullopt;
    int64_t result = 0;
    for (char c : text) {
        if (c < '0' || c > '9' || result > (most - (c - '0')) / 10)
            return std::nullopt;
        result = result * 10 + (c - '0');
    }
    return result;
}

int Fail(std::ostream& err, std::string_view tool, std::string_view message)
{
    err << tool << ": " << message << '\n';
    return 2;
}

} // namespace Cli
