// Names, numbers and expressions of pv27-as sources, and the value reader through which the line
// assembler reads them in instruction operands.
#pragma once

#include "debugger/Pdp11dis.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

struct SourceSymbol {
    uint16_t Value = 0;
    int Line = 0; // where it is defined
};
using SourceSymbols = std::map<std::string, SourceSymbol, std::less<>>;

// Names start with a letter, "_" or "." and go on with those and digits; "." alone is the
// location counter.
bool IsNameStart(char c);
bool IsNameChar(char c);
// The index just past the run of name characters that starts at i.
size_t NameEnd(std::string_view line, size_t i);
// True when every character is a digit of radix, as "add" or "beef" in radix 16.
bool ReadsAsNumber(std::string_view text, int radix);
// "r0".."r7", "sp", "pc" in any letter case.
bool IsRegisterName(std::string_view text);

// Reads an expression: an optional "-", then terms joined by "+" or "-" (spaces allowed around
// them); a term is a number in the radix, a name or ".". Arithmetic wraps modulo 0x10000.
// In the first pass (final false) a name not yet defined reads as 0; in the final pass it is an
// error. After every read the public fields tell what was found besides the value.
class SourceValueReader final : public AsmValueReader {
public:
    explicit SourceValueReader(const SourceSymbols& symbols) : symbols(symbols) {}

    int ReadValue(std::string_view line, int pos, uint16_t& value) const override;
    bool CheckRanges() const override { return final; }

    int radix = 16;
    uint16_t dot = 0; // the value of "."
    bool final = true;

    mutable int errorColumn = 0; // 1-based; 0 when the read found no fault of its own
    mutable std::string errorText;
    mutable bool unknown = false; // a name was not defined (first pass only)
    mutable int latestLine = 0;   // the last definition line among the names read

private:
    const SourceSymbols& symbols;

    int Fail(size_t index, std::string text) const;
    // Reads one term at line[i], advancing i; returns false (with or without an error) when none.
    bool ReadTerm(std::string_view line, size_t& i, uint16_t& value) const;
};
