/*
 * Turns condition text into ORed groups of ANDed comparisons and evaluates them against the
 * machine. Parse drives a Reader, whose methods move one shared position through the text and
 * leave the first error with its column. Parsing happens once; Holds then only fetches operand
 * values through side-effect-free peeks and compares them, so it can run at every hit.
 */
#include "Condition.h"

#include "MachinePeek.h"
#include "Numbers.h"
#include "Symbols.h"
#include "core/Def.h"

#include <cctype>
#include <optional>

namespace {

bool SameLetters(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    // The casts matter: tolower is undefined for a negative char other than EOF.
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

class Reader {
public:
    Reader(std::string_view text, const SymbolTable* symbols) : s(text), symbols(symbols) {}

    std::string error;

    // Returns false so that callers can write "return Fail(...)". The first message wins, and its
    // column is the current position counted from 1, so callers place i on the offending text
    // before calling.
    bool Fail(const std::string& what)
    {
        if (error.empty())
            error = what + " at column " + std::to_string(i + 1);
        return false;
    }
    void SkipBlanks()
    {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t'))
            ++i;
    }
    bool AtEnd()
    {
        SkipBlanks();
        return i >= s.size();
    }
    // Matches a bare prefix: Take("<") would also succeed on "<=". Blanks are skipped even when
    // the token does not match.
    bool Take(std::string_view token)
    {
        SkipBlanks();
        if (s.substr(i, token.size()) != token)
            return false;
        i += token.size();
        return true;
    }
    std::string_view Word()
    {
        SkipBlanks();
        const size_t start = i;
        // The dot belongs to the word so that a decimal such as "100." arrives in Number whole.
        while (i < s.size() && (IsSymbolNameChar(s[i]) || s[i] == '.'))
            ++i;
        return s.substr(start, i - start);
    }

    // A number in the radix, or decimal with a trailing ".".
    std::optional<uint16_t> Number(std::string_view word)
    {
        if (word.empty())
            return std::nullopt;
        int radix = Radix;
        if (word.back() == '.') {
            radix = 10;
            word.remove_suffix(1);
        }
        if (word.empty())
            return std::nullopt;
        uint32_t value = 0;
        for (char ch : word) {
            const int digit = DigitValue(ch);
            if (digit >= radix)
                return std::nullopt;
            // Checking after each digit keeps value at 0xFFFF or less before the next
            // multiplication, so a long digit string is refused before 32 bits can overflow.
            value = value * uint32_t(radix) + uint32_t(digit);
            if (value > 0xFFFF)
                return std::nullopt;
        }
        return uint16_t(value);
    }

    // A word that reads as a number in the current radix is one, even if a symbol has the same
    // name; the symbol table is asked only after that.
    bool Address(uint16_t& address)
    {
        const size_t start = i;
        const std::string_view word = Word();
        if (word.empty())
            return Fail("An address is missing");
        if (const auto n = Number(word)) {
            address = *n;
            return true;
        }
        if (symbols && IsSymbolNameStart(word[0]) && word.back() != '.') {
            if (const auto found = symbols->Find(word)) {
                address = *found;
                return true;
            }
        }
        // Goes back to the start of the word so that the error column points at it and not behind
        // it.
        i = start;
        SkipBlanks();
        return Fail("\"" + std::string(word) + "\" is no number" + (symbols ? " or name" : ""));
    }

    bool Operand(Condition::Operand& out)
    {
        using Kind = Condition::Operand::Kind;
        SkipBlanks();
        // Looks for "b[" before any word is read. The two characters must be adjacent: in "b
        // [100]" the b is taken as a word of its own and fails as an operand, unless the radix
        // makes it a digit.
        const bool byte = i + 1 < s.size() && (s[i] == 'b' || s[i] == 'B') && s[i + 1] == '[';
        if (byte)
            ++i;
        if (Take("[")) {
            out.What = byte ? Kind::Byte : Kind::Word;
            if (!Address(out.Value))
                return false;
            if (!Take("]"))
                return Fail("\"]\" is missing");
            return true;
        }
        const size_t start = i;
        const std::string_view word = Word();
        if (word.empty())
            return Fail("A register, [address], b[address] or number is missing");
        static constexpr std::string_view Registers[] = {"r0", "r1", "r2", "r3", "r4", "r5", "r6", "r7", "sp", "pc"};
        for (unsigned n = 0; n < 10; ++n)
            if (SameLetters(word, Registers[n])) {
                out.What = Kind::Register;
                // The names sp and pc sit at indexes 8 and 9 and become registers 6 and 7, the
                // same as r6 and r7.
                out.Value = uint16_t(n < 8 ? n : n - 2);
                return true;
            }
        if (SameLetters(word, "psw")) {
            out.What = Kind::Psw;
            return true;
        }
        if (const auto n = Number(word)) {
            out.What = Kind::Number;
            out.Value = *n;
            return true;
        }
        i = start;
        SkipBlanks();
        return Fail("\"" + std::string(word) + "\" is no register or number");
    }

    // Needs both operands and an operator, so a lone "r0" fails instead of meaning "not zero".
    bool Comparison(Condition::Comparison& out)
    {
        using C = Condition::Compare;
        if (!Operand(out.Left))
            return false;
        // Two-character operators first, so that "<=" is not read as "<".
        static constexpr std::pair<std::string_view, C> Ops[] = {{"==", C::Equal}, {"!=", C::NotEqual}, {"<=", C::LessOrEqual}, {">=", C::GreaterOrEqual}, {"<", C::Less}, {">", C::Greater}};
        bool found = false;
        for (const auto& [token, op] : Ops)
            if (Take(token)) {
                out.Op = op;
                found = true;
                break;
            }
        if (!found)
            return Fail("A comparison (==, !=, <, <=, >, >=) is missing");
        return Operand(out.Right);
    }

    size_t i = 0;

private:
    std::string_view s;
    const SymbolTable* symbols;
};

std::string_view Trimmed(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

} // namespace

Condition Condition::Parse(std::string_view text, std::string& error, const SymbolTable* symbols)
{
    error.clear();
    text = Trimmed(text);
    Condition result;
    if (text.empty())
        return result;
    Reader reader(text, symbols);
    // Starts with one empty group, so the first comparison has a place to go.
    std::vector<std::vector<Comparison>> anyOf(1);
    while (true) {
        Comparison comparison;
        if (!reader.Comparison(comparison)) {
            error = reader.error;
            return {};
        }
        anyOf.back().push_back(comparison);
        if (reader.AtEnd())
            break;
        // "||" opens a new group and "&&" stays in the current one: "r0==1 && r1==2 || r2==3"
        // gives a group of two and a group of one. Either way the loop demands another comparison,
        // so a trailing operator is an error.
        if (reader.Take("||"))
            anyOf.emplace_back();
        else if (!reader.Take("&&")) {
            reader.Fail("\"&&\" or \"||\" expected");
            error = reader.error;
            return {};
        }
    }
    // The groups are handed over only after the whole text was read, so a failure never leaves
    // half a condition behind.
    result.anyOf = std::move(anyOf);
    result.text = std::string(text);
    return result;
}

uint16_t Condition::Value(const Operand& operand)
{
    switch (operand.What) {
    case Operand::Kind::Number: return operand.Value;
    case Operand::Kind::Register: return RegisterCell(operand.Value).Word();
    case Operand::Kind::Psw: return PSW;
    case Operand::Kind::Word: return PeekWord(operand.Value);
    case Operand::Kind::Byte: return PeekByte(operand.Value);
    }
    return 0;
}

// True as soon as one group holds completely; within a group the first false comparison ends it.
// With r0 = 1, r1 = 5 and r2 = 3, "r0==1 && r1==2 || r2==3" fails in the first group and holds
// through the second.
bool Condition::Holds() const
{
    if (anyOf.empty())
        return true;
    for (const auto& all : anyOf) {
        bool holds = true;
        for (const Comparison& c : all) {
            // Both sides are unsigned 16-bit values, so 0xFFFF is greater than 1 and not -1.
            const uint16_t a = Value(c.Left), b = Value(c.Right);
            switch (c.Op) {
            case Compare::Equal: holds = a == b; break;
            case Compare::NotEqual: holds = a != b; break;
            case Compare::Less: holds = a < b; break;
            case Compare::LessOrEqual: holds = a <= b; break;
            case Compare::Greater: holds = a > b; break;
            case Compare::GreaterOrEqual: holds = a >= b; break;
            }
            if (!holds)
                break;
        }
        if (holds)
            return true;
    }
    return false;
}
