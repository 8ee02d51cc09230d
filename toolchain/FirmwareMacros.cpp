/*
 * Handles the text side of macros: SplitArguments cuts a list into its parts, and
 * SubstituteArguments puts such parts in place of parameter names in a line. Both scan from left
 * to right and step over strings and character constants as a whole, so that commas, parentheses,
 * semicolons and names inside them have no effect.
 */
#include "FirmwareMacros.h"

#include "FirmwareExpr.h"

namespace {

std::string Trimmed(std::string_view text)
{
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    return std::string(text.substr(first, text.find_last_not_of(" \t") - first + 1));
}

// The index past the string that opens at line[i] (its closing quote, or the line's end).
size_t StringEnd(std::string_view line, size_t i)
{
    // An escaped quote does not close the string. A backslash at the very end moves i past the
    // size, which the return after the loop covers.
    for (++i; i < line.size(); ++i) {
        if (line[i] == '\\')
            ++i;
        else if (line[i] == '"')
            return i + 1;
    }
    return line.size();
}

} // namespace

std::vector<std::string> SplitArguments(std::string_view text)
{
    std::vector<std::string> parts;
    // Without this, blank text would give one empty part. A lone comma does give two.
    if (Trimmed(text).empty())
        return parts;
    int depth = 0;
    size_t start = 0;
    for (size_t i = 0; i < text.size();) {
        const char c = text[i];
        if (c == '"') {
            i = StringEnd(text, i);
            continue;
        }
        if (const size_t length = CharacterConstantLength(text, i)) {
            i += length;
            continue;
        }
        // For "a, (b,c)" the second comma is met at depth 1, so the parts are "a" and "(b,c)". An
        // unmatched ')' leaves depth at 0.
        if (c == '(')
            ++depth;
        else if (c == ')' && depth > 0)
            --depth;
        else if (c == ',' && depth == 0) {
            parts.push_back(Trimmed(text.substr(start, i - start)));
            start = i + 1;
        }
        ++i;
    }
    parts.push_back(Trimmed(text.substr(start)));
    return parts;
}

std::string SubstituteArguments(std::string_view line, const std::vector<std::string>& params,
                                const std::vector<std::string>& args)
{
    std::string out;
    for (size_t i = 0; i < line.size();) {
        const char c = line[i];
        if (c == ';') {
            out += line.substr(i);
            break;
        }
        if (c == '"') {
            const size_t end = StringEnd(line, i);
            out += line.substr(i, end - i);
            i = end;
            continue;
        }
        if (const size_t length = CharacterConstantLength(line, i)) {
            out += line.substr(i, length);
            i += length;
            continue;
        }
        // The whole name is taken at once, so a parameter n leaves "count" alone. Inserted text is
        // not scanned again: with a=b and b=1, "a+b" becomes "b+1".
        if (IsNameChar(c)) {
            const size_t end = NameEnd(line, i);
            const std::string_view word = line.substr(i, end - i);
            bool replaced = false;
            for (size_t k = 0; k < params.size() && !replaced; ++k) {
                if (word == params[k]) {
                    if (k < args.size())
                        out += args[k];
                    replaced = true;
                }
            }
            if (!replaced)
                out += word;
            i = end;
            continue;
        }
        out += c;
        ++i;
    }
    return out;
}
