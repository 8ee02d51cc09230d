// Names of addresses, as pv27-as writes them into a symbol file beside the image it assembles, for
// the debugger's listing and fields and for pv27-dis.
//
// The symbol file is text, one entry a line:
//   ADDRESS NAME      the address in the file's radix, then the name, separated by blanks
//   .radix N          N decimal, 8 to 16: the radix of the addresses on the lines after it
//                     (16 until the first such line)
//   ; text            a comment; so is anything after ";" on an entry's line
// Empty lines are skipped. A name starts with a letter, "_" or "." and goes on with those and
// digits, at most MaxSymbolNameLength characters. Any other line, an address above 0xFFFF or a
// name given twice is malformed: the reader skips it and counts it. pv27-as writes the entries
// sorted by address, and labels of one address in the order of the source.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

constexpr size_t MaxSymbolNameLength = 255;
// A symbol file larger than this is not read: a firmware of 64 KB has nowhere near so many labels.
constexpr size_t MaxSymbolFileSize = 4 * 1024 * 1024;

class SymbolTable {
public:
    // False, and nothing added, when the name is already there.
    bool Add(uint16_t address, std::string name);
    bool Empty() const { return byName.empty(); }
    size_t Size() const { return byName.size(); }
    // The names of address in the order they were added; nullptr when it has none.
    const std::vector<std::string>* NamesAt(uint16_t address) const;
    // The first name of address, or "".
    std::string_view NameAt(uint16_t address) const;
    std::optional<uint16_t> Find(std::string_view name) const;
    void Clear();

private:
    std::map<uint16_t, std::vector<std::string>> byAddress;
    std::map<std::string, uint16_t, std::less<>> byName;
};

// The line a listing shows before a labelled address: "name:", or "a: b:" for several names.
std::string LabelLineText(const std::vector<std::string>& names);

bool IsSymbolNameStart(char c);
bool IsSymbolNameChar(char c);

// Reads the text of a symbol file; malformed counts the lines skipped.
SymbolTable ParseSymbols(std::string_view text, int& malformed);

struct SymbolFile {
    SymbolTable Table;
    bool Missing = false; // there is no such file: no symbols, and nothing to say
    int Malformed = 0;    // lines skipped
    std::string Problem;  // why the file could not be read at all, else ""
};
SymbolFile ReadSymbolFile(const std::string& path);

// One line for a warning about what ReadSymbolFile found ("" when there is nothing to say): a file
// that could not be read, or the number of malformed lines skipped.
std::string SymbolFileWarning(const std::string& path, const SymbolFile& file);

struct SymbolEntry {
    uint16_t Address = 0;
    std::string Name;
};
// The text of a symbol file of entries in radix (8..16), sorted by address; entries of one
// address keep their order. comment, when not empty, becomes the first line.
std::string SymbolFileText(std::vector<SymbolEntry> entries, int radix, std::string_view comment = {});
