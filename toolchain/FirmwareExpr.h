// Names, numbers and expressions of pv27-as sources, and the value reader through which the line
// assembler reads them in instruction operands.
#pragma once

#include "debugger/Pdp11dis.h"

#include <climits>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>

struct SourceSymbol {
    uint16_t Value = 0;
    int Line = 0;          // the statement that defines it, counted through the whole source
    int Settled = 0;       // the last statement that its value depends on (INT_MAX: not known)
    bool Known = true;     // false: a constant the first pass could not work out
    bool Constant = false; // NAME = value or .equ, else a label
    int File = 0;          // where it is defined: file index and line there, for the listing
    int SourceLine = 0;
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
// The length of the local label "N$" (decimal digits, then "$") at line[i], or 0.
size_t LocalLabelLength(std::string_view line, size_t i);
// The key under which the local label "N$" of scope is kept; a name never contains '@'.
std::string LocalLabelKey(std::string_view label, int scope);
// The length of the character constant at line[i] ('A', '\n', a UTF-8 letter), or 0.
size_t CharacterConstantLength(std::string_view line, size_t i);

// Reads an expression with C's operators and precedence on unsigned 16-bit values: unary - ~ +,
// then * / %, + -, << >>, &, ^, |, and parentheses; arithmetic wraps modulo 0x10000. A term is a
// number (digits of the radix, 0x hexadecimal, 0o octal, a trailing "." decimal), a character
// constant, a name, a local label or ".". A name that reads as a number in the radix is the symbol
// of that name when the source defines one, else the number. In the first pass (final false) a
// name not yet defined reads as 0; in the final pass it is an error. After every read the public
// fields tell what was found besides the value.
class SourceValueReader final : public AsmValueReader {
public:
    explicit SourceValueReader(const SourceSymbols& symbols) : symbols(symbols) {}

    int ReadValue(std::string_view line, int pos, uint16_t& value) const override;
    bool CheckRanges() const override { return final; }

    int radix = 16;
    uint16_t dot = 0; // the value of "."
    bool final = true;
    int scope = 0; // the local labels' scope
    // Every name the source defines, when known from an earlier pass: such a name is never read
    // as a number, also where its definition is still to come.
    const std::set<std::string, std::less<>>* names = nullptr;

    mutable int errorColumn = 0; // 1-based; 0 when the read found no fault of its own
    mutable std::string errorText;
    mutable bool unknown = false; // a name was not defined (first pass only)
    mutable int latestLine = 0;   // the last statement the names read depend on

private:
    const SourceSymbols& symbols;

    int Fail(size_t index, std::string text) const;
    bool Expression(std::string_view line, size_t& i, uint16_t& value, int level) const;
    bool Unary(std::string_view line, size_t& i, uint16_t& value) const;
    // Reads one term at line[i], advancing i; returns false (with or without an error) when none.
    bool ReadTerm(std::string_view line, size_t& i, uint16_t& value) const;
    bool ReadNumber(std::string_view line, size_t& i, uint16_t& value) const;
    bool ReadSymbol(std::string_view name, size_t start, uint16_t& value) const;
};
