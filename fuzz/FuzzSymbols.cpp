// The symbol file (rom.sym) on arbitrary text: reading it never crashes, and every entry it takes
// is written by SymbolFileText (as pv27-as writes it) and read back to the same names, in the same
// order, with no malformed line. Input: byte 0 the radix to write in, the rest the file's text.
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "debugger/Symbols.h"

namespace {

std::vector<SymbolEntry> Entries(const SymbolTable& table)
{
    std::vector<SymbolEntry> entries;
    for (uint32_t address = 0; address <= 0xFFFF && entries.size() < table.Size(); ++address) {
        if (const std::vector<std::string>* names = table.NamesAt(uint16_t(address))) {
            for (const std::string& name : *names)
                entries.push_back({uint16_t(address), name});
        }
    }
    return entries;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const int radix = 8 + data[0] % 9;
    int malformed = 0;
    const SymbolTable table = ParseSymbols(std::string_view(reinterpret_cast<const char*>(data + 1), size - 1), malformed);
    const std::vector<SymbolEntry> entries = Entries(table);
    if (entries.size() != table.Size() || malformed < 0)
        std::abort();
    for (const SymbolEntry& entry : entries) {
        if (table.Find(entry.Name) != entry.Address)
            std::abort();
    }
    int again = 0;
    const SymbolTable reread = ParseSymbols(SymbolFileText(entries, radix, "fuzz"), again);
    if (again != 0 || reread.Size() != table.Size())
        std::abort();
    const std::vector<SymbolEntry> rereadEntries = Entries(reread);
    for (size_t i = 0; i < entries.size(); ++i) {
        if (rereadEntries[i].Address != entries[i].Address || rereadEntries[i].Name != entries[i].Name)
            std::abort();
    }
    return 0;
}
