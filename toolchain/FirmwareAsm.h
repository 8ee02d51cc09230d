// The firmware assembler pv27-as: a two-pass assembler for whole source files whose instruction
// lines are exactly the debugger's line assembler syntax, with labels, expressions and the data
// directives around them. It assembles each instruction with AssembleText through an
// AsmValueReader and writes the words into an image of its own, never into the machine.
#pragma once

#include "FirmwareSourceFiles.h"
#include "core/Def.h"
#include "debugger/Symbols.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

constexpr int DefaultSourceRadix = 16; // as the debugger's default
// A source of millions of faulty lines needs its first errors only, not gigabytes of them.
constexpr size_t MaxKeptErrors = 100;
constexpr uint32_t RomImageEnd = RomEnd; // an image that starts in the ROM must end here

struct SourceMessage {
    int Line = 0;   // 1-based; 0 when the message concerns the whole source
    int Column = 0; // 1-based, counting every byte (a tab is one column)
    std::string Text;
    std::string File;   // the file whose line it is: the main source's name, or an included file's
    std::string Source; // the statement the column counts in (a macro's line as expanded), tabs as spaces
};

// Where an instruction came from, for source-level debugging (pv27-as --lines, pv27-dap).
struct SourceLocation {
    uint16_t Address = 0;
    std::string File; // as in SourceImage::Files
    int Line = 0;     // 1-based, in File
};

struct SourceImage {
    // The image starts at the .org of the lowest section that writes a byte (0 without .org) and
    // ends after the highest byte written; bytes that nothing wrote in between are 0.
    uint16_t Base = 0;
    std::vector<uint8_t> Bytes;
    std::vector<SourceMessage> Errors; // the first MaxKeptErrors, in line order; the image is not to be used when any
    size_t ErrorCount = 0;             // all errors found, also those not kept
    std::string Listing;               // only when asked for and without errors
    std::vector<std::string> Files;    // the source and every file it included, as named
    std::vector<SymbolEntry> Labels;   // every label (not local labels or constants), in source order
    std::vector<SourceLocation> Lines; // every instruction, in the order of the source; a macro's at its call
    int Radix = DefaultSourceRadix;    // the radix in effect at the end of the source
    uint8_t ResetVectorWritten = 0;    // bit n: the source wrote the byte at address n (0..3)
};

// A source without a file: what it includes is read from disk, relative to the current folder.
SourceImage AssembleSource(std::string_view source, bool withListing = false);
// A source read from path (its name in messages), whose .include lines read through read.
SourceImage AssembleSourceFile(std::string_view source, const std::string& path, bool withListing,
                               const SourceFileReader& read = ReadSourceFile);

// Assembles one instruction line for address in radix, with no names defined, exactly as a line
// of a source would; pv27-dis --source uses it to check that a line gives back its words.
bool AssembleSourceLine(std::string_view text, uint16_t address, int radix, std::vector<uint16_t>& words);

// Digits of value in radix, at least minDigits of them (leading zeros).
std::string SourceNumberText(uint32_t value, int radix, int minDigits = 1);
