/*
 * Keeps label names and addresses in two maps, one for each direction of lookup, and converts them
 * from and to the text of a symbol file. ReadSymbolFile checks and loads the file, then
 * ParseSymbols cuts it into lines and ReadLine adds each entry to the table, with the current
 * radix carried from line to line. Failures come back as fields of SymbolFile, which
 * SymbolFileWarning turns into a sentence. SymbolFileText goes the other way and starts with the
 * radix line that the reader needs.
 */
#include "Symbols.h"

#include "Numbers.h"
#include "fileio/ReadFile.h"

#include <algorithm>
#include <filesystem>

bool SymbolTable::Add(uint16_t address, std::string name)
{
    // The name decides: a second definition is refused even with another address, and the first
    // stays. The map gets a copy of the name, so it can still be moved into byAddress below. Both
    // maps must hold the same names.
    if (!byName.try_emplace(name, address).second)
        return false;
    byAddress[address].push_back(std::move(name));
    return true;
}

const std::vector<std::string>* SymbolTable::NamesAt(uint16_t address) const
{
    const auto it = byAddress.find(address);
    return it == byAddress.end() ? nullptr : &it->second;
}

std::string_view SymbolTable::NameAt(uint16_t address) const
{
    const auto* names = NamesAt(address);
    // An address is entered only together with a name, so front() always exists. The view points
    // into the table and must not be kept across Clear or a further Add.
    return names ? std::string_view(names->front()) : std::string_view();
}

std::optional<uint16_t> SymbolTable::Find(std::string_view name) const
{
    const auto it = byName.find(name);
    return it == byName.end() ? std::nullopt : std::optional(it->second);
}

void SymbolTable::Clear()
{
    byAddress.clear();
    byName.clear();
}

std::string LabelLineText(const std::vector<std::string>& names)
{
    std::string text;
    for (const std::string& name : names)
        text.append(text.empty() ? "" : " ").append(name).append(":");
    return text;
}

bool IsSymbolNameStart(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '.'; }

bool IsSymbolNameChar(char c) { return IsSymbolNameStart(c) || (c >= '0' && c <= '9'); }

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trim(std::string_view text)
{
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && (IsBlank(text.back()) || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

// The word at the start of text, which is left after it and its blanks.
std::string_view NextWord(std::string_view& text)
{
    size_t end = 0;
    while (end < text.size() && !IsBlank(text[end]))
        ++end;
    const std::string_view word = text.substr(0, end);
    text = Trim(text.substr(end));
    return word;
}

std::optional<uint32_t> ReadNumber(std::string_view digits, int radix)
{
    if (digits.empty() || digits.size() > 16)
        return std::nullopt;
    uint32_t value = 0;
    for (char c : digits) {
        const int d = DigitValue(c);
        // A digit too large for the radix, such as 9 in radix 8, refuses the whole number.
        if (d >= radix)
            return std::nullopt;
        value = value * uint32_t(radix) + uint32_t(d);
    }
    return value;
}

bool IsName(std::string_view name)
{
    return !name.empty() && name.size() <= MaxSymbolNameLength && IsSymbolNameStart(name.front()) &&
           std::all_of(name.begin(), name.end(), IsSymbolNameChar);
}

// One line, its comment removed; false when it is malformed.
bool ReadLine(std::string_view line, int& radix, SymbolTable& table)
{
    if (const size_t comment = line.find(';'); comment != std::string_view::npos)
        line = line.substr(0, comment);
    line = Trim(line);
    if (line.empty())
        return true;
    const std::string_view first = NextWord(line);
    const std::string_view second = NextWord(line);
    // A third word makes the line malformed. A missing second word is caught further down, since
    // an empty text is neither a number nor a name.
    if (!line.empty())
        return false;
    if (first == ".radix") {
        // The number is read as decimal whatever radix is in force, so ".radix 8" means the same
        // anywhere in the file.
        const auto value = second.size() <= 2 ? ReadNumber(second, 10) : std::nullopt;
        if (!value || *value < 8 || *value > 16)
            return false;
        radix = int(*value);
        return true;
    }
    const auto address = ReadNumber(first, radix);
    if (!address || *address > 0xFFFF || !IsName(second))
        return false;
    return table.Add(uint16_t(*address), std::string(second));
}

} // namespace

SymbolTable ParseSymbols(std::string_view text, int& malformed)
{
    SymbolTable table;
    malformed = 0;
    int radix = 16;
    while (!text.empty()) {
        // Without a final newline find gives npos, which the minimum turns into the rest of the
        // text. The same clamp below keeps the removal of the newline from running past the end.
        const size_t end = std::min(text.find('\n'), text.size());
        if (!ReadLine(text.substr(0, end), radix, table))
            ++malformed;
        text.remove_prefix(std::min(end + 1, text.size()));
    }
    return table;
}

SymbolFile ReadSymbolFile(const std::string& path)
{
    SymbolFile result;
    std::error_code error;
    // With the error_code form a path that cannot be examined gives false instead of throwing, and
    // the read below then reports what is wrong.
    if (std::filesystem::is_directory(path, error)) {
        result.Problem = "cannot be read";
        return result;
    }
    // A FIFO or a device is refused before a byte is read: the debugger never waits on a writer.
    const ReadResult read = ReadRegularFile(path, MaxSymbolFileSize + 1);
    switch (read.Status) {
    case ReadStatus::Read: break;
    case ReadStatus::Missing: result.Missing = true; return result;
    case ReadStatus::NotRegular:
        // The first word of Reason is cut off, because the warning puts the path in its place.
        // With no blank in it, npos + 1 is 0 and the text stays whole.
        result.Problem = read.Reason.substr(read.Reason.find(' ') + 1) + ", and was not read"; // "is a FIFO, ..."
        return result;
    case ReadStatus::Failed: result.Problem = "cannot be read"; return result;
    }
    // The read asks for one byte more than the limit, so a file of exactly the limit passes and a
    // longer one shows itself without being loaded whole.
    if (read.Bytes.size() > MaxSymbolFileSize) {
        result.Problem = "is larger than " + std::to_string(MaxSymbolFileSize / (1024 * 1024)) + " MB and was not read";
        return result;
    }
    const std::string text(read.Bytes.begin(), read.Bytes.end());
    result.Table = ParseSymbols(text, result.Malformed);
    return result;
}

std::string SymbolFileWarning(const std::string& path, const SymbolFile& file)
{
    // Problem begins with a verb, as it follows the path in the sentence. A missing file sets
    // neither Problem nor Malformed and so gives no warning.
    if (!file.Problem.empty())
        return "The symbol file " + path + " " + file.Problem + "; the debugger shows no names.";
    if (file.Malformed == 1)
        return "The symbol file " + path + " has 1 malformed line, which was skipped.";
    if (file.Malformed > 1)
        return "The symbol file " + path + " has " + std::to_string(file.Malformed) +
               " malformed lines, which were skipped.";
    return {};
}

std::string SymbolFileText(std::vector<SymbolEntry> entries, int radix, std::string_view comment)
{
    std::stable_sort(entries.begin(), entries.end(),
                     [](const SymbolEntry& a, const SymbolEntry& b) { return a.Address < b.Address; });
    std::string digitsOfTop = NumberToText(0xFFFF, radix, ' ');
    // The width of the largest address in this radix: 4 digits in radix 16, 6 in radix 8, where
    // 0xFFFF is 177777. Each address is cut to its last width digits, so 0x200 in radix 8 becomes
    // 001000.
    const size_t width = digitsOfTop.size() - digitsOfTop.find_first_not_of(' ');
    std::string text;
    if (!comment.empty())
        text.append("; ").append(comment).append("\n");
    text.append(".radix ").append(std::to_string(radix)).append("\n");
    for (const SymbolEntry& entry : entries) {
        std::string address = NumberToText(entry.Address, radix, '0');
        text.append(address.substr(address.size() - width)).append(" ").append(entry.Name).append("\n");
    }
    return text;
}
