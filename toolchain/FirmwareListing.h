// The listing pv27-as writes on request: for every source line the address and the words or
// bytes it produced, then the line itself.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct ListedLine {
    uint16_t Address = 0; // where the line's bytes start (after its .org)
    int Radix = 16;       // the radix in force at the line, in which it is listed
    std::vector<uint8_t> Bytes;
    bool Words = false;      // instruction or .word: shown as words, else as bytes
    bool HasAddress = false; // a label or a statement: the address is shown
};

// One entry per source line, in order; source holds the lines as read.
std::string ListingText(const std::vector<ListedLine>& lines, const std::vector<std::string_view>& source);
