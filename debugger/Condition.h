// The conditions of breakpoints and watchpoints: comparisons of registers, memory words and bytes
// and numbers, joined by && and ||, read from text once and evaluated against the machine at
// every hit.
//
//   condition   := conjunction { "||" conjunction }
//   conjunction := comparison { "&&" comparison }
//   comparison  := operand ( "==" | "!=" | "<" | "<=" | ">" | ">=" ) operand
//   operand     := r0..r7 | sp | pc | psw | "[" address "]" | "b[" address "]" | number
//   address     := number | symbol name
//
// && binds tighter than ||; there are no parentheses. [a] is the word at a as a word read of the
// processor sees it, b[a] the byte; neither read changes anything (the keyboard port is computed,
// not stored). Numbers are in the debugger's radix, or decimal with a trailing "."; every value
// is a 16-bit unsigned number and comparisons are unsigned. Names and registers are matched
// without regard to case. An empty text is the condition that always holds.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class SymbolTable;

class Condition {
public:
    struct Operand {
        enum class Kind : uint8_t { Number,
                                    Register,
                                    Psw,
                                    Word,
                                    Byte };
        Kind What = Kind::Number;
        uint16_t Value = 0; // the number, the register number or the address
    };
    enum class Compare : uint8_t { Equal,
                                   NotEqual,
                                   Less,
                                   LessOrEqual,
                                   Greater,
                                   GreaterOrEqual };
    struct Comparison {
        Operand Left;
        Compare Op = Compare::Equal;
        Operand Right;
    };

    // Always holds.
    Condition() = default;

    bool Always() const { return anyOf.empty(); }
    bool Holds() const;
    // The text it was read from, trimmed.
    const std::string& Text() const { return text; }

    // Reads text; on failure error says what is wrong and where, and the result always holds.
    // With symbols, names stand for their addresses.
    static Condition Parse(std::string_view text, std::string& error, const SymbolTable* symbols = nullptr);

    static uint16_t Value(const Operand& operand);

private:
    std::vector<std::vector<Comparison>> anyOf; // ORed groups of ANDed comparisons
    std::string text;
};
