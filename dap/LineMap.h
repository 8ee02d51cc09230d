// Where each instruction of a firmware came from: its source file and line. Filled by the
// assembler run of a launch, or read from the file pv27-as --lines writes:
//
//   ; comment                 anything after ";" is skipped, as are empty lines
//   ADDRESS LINE FILE         the address in hexadecimal, the line (from 1), then the file's path,
//                             which is the rest of the line and may contain blanks; pv27-as
//                             writes it as named on its command line
//
// Breakpoints are set on lines; a line without code takes the next line of the same file that has
// code, as editors expect.
#pragma once

#include <cstdint>
#include <istream>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Dap {

struct SourceLine {
    std::string File; // a normal absolute path, so that two spellings of one file meet
    int Line = 0;
};

class LineMap {
public:
    // The first line given for an address wins (a macro's call line before its body's lines).
    void Add(uint16_t address, const std::string& file, int line);
    bool Empty() const { return byAddress.empty(); }

    const SourceLine* At(uint16_t address) const;
    bool HasFile(const std::string& file) const;
    // The first line at or after line in file that has code, with its lowest address.
    struct Placed {
        int Line;
        uint16_t Address;
    };
    std::optional<Placed> Place(const std::string& file, int line) const;
    // Every file with code, for the client's list of sources.
    std::vector<std::string> Files() const;

    // Reads the format above; on failure error names the line. A relative FILE is taken from the
    // current folder when it is there, else from folder (the lines file's own).
    static std::optional<LineMap> Read(std::istream& in, std::string& error, const std::string& folder = "");

    // A path as the map keeps it: absolute and normal, with symbolic links resolved where they exist.
    static std::string NormalPath(const std::string& path);

private:
    std::map<uint16_t, SourceLine> byAddress;
    // file -> line -> lowest address of its code
    std::map<std::string, std::map<int, uint16_t>> byFile;
};

} // namespace Dap
