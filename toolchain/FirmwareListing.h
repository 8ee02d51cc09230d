// The listing pv27-as writes on request: for every source line and every line of a macro
// expansion its line number, the address and the words or bytes it produced, then the line
// itself; a line "; FILE" wherever the lines of another file begin; at the end the symbol table.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <deque>
#include <vector>

struct ListedLine {
    uint16_t Address = 0; // where the line's bytes start (after its .org)
    int Radix = 16;       // the radix in force at the line, in which it is listed
    std::vector<uint8_t> Bytes;
    bool Words = false;      // instruction or .word: shown as words, else as bytes
    bool HasAddress = false; // a label or a statement: the address is shown
    std::string Text;        // the line as read, or as a macro expansion made it
    int File = 0;            // index into the file names
    int Line = 0;            // 1-based in its file; a macro expansion's lines have the call's
    bool Expansion = false;  // a line of a macro expansion: marked "+"
};

struct ListedSymbol {
    std::string Name;
    uint16_t Value = 0;
    bool Constant = false;
    std::string Where; // "file:line"
};

std::string ListingText(const std::deque<ListedLine>& lines, const std::vector<std::string>& files,
                        const std::vector<ListedSymbol>& symbols, int radix);
