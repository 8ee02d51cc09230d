/*
 * Evaluates operand expressions to 16-bit values by recursive descent. ReadValue clears the result
 * fields and starts Expression at the loosest operator level, which works inward to Unary and then
 * ReadTerm, where numbers, character constants, names and local labels are read. An index passed
 * by reference marks how much text has been consumed, and a false return means that no value could
 * be read. The mutable fields describe the latest read only, so a caller must look at them before
 * reading again. The symbol table is held by reference and must outlive the reader.
 */
#include "FirmwareExpr.h"

#include "FirmwareAsm.h"
#include "debugger/Numbers.h"

#include <algorithm>

namespace {

char LowerCase(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

bool IsLetter(char c)
{
    c = LowerCase(c);
    return c >= 'a' && c <= 'z';
}

bool IsDecimalDigit(char c) { return c >= '0' && c <= '9'; }

// A character as it may stand in a message: printable ASCII as itself, anything else by its code.
std::string CharacterText(char c)
{
    // Plain char may be signed; without the cast, bytes from 0x80 up would be negative and would
    // be shown by the wrong code.
    const unsigned char u = static_cast<unsigned char>(c);
    // A space (32) goes by its code as well, as "the byte 20".
    if (u > 32 && u < 127)
        return std::string("'") + c + "'";
    return "the byte " + SourceNumberText(u, 16, 2) + " (hexadecimal)";
}

// The binary operators by precedence, loosest first, as in C.
struct Operator {
    std::string_view Text;
    // Higher binds tighter. A level must lie between 1 and TightestLevel, or no call of Expression
    // would ever take the operator.
    int Level;
};
constexpr Operator Operators[] = {{"|", 1}, {"^", 2}, {"&", 3}, {"<<", 4}, {">>", 4}, {"+", 5}, {"-", 5}, {"*", 6}, {"/", 6}, {"%", 6}};
constexpr int TightestLevel = 6;

// The first match wins, which is enough while no operator in the table is the beginning of
// another. A lone "<" matches nothing and so ends the expression.
const Operator* OperatorAt(std::string_view line, size_t i)
{
    for (const Operator& op : Operators)
        if (line.substr(i, op.Text.size()) == op.Text)
            return &op;
    return nullptr;
}

size_t SkipSpaces(std::string_view line, size_t i)
{
    while (i < line.size() && line[i] == ' ')
        ++i;
    return i;
}

// The byte of the character whose text (between the quotes) is text: an escape, a UTF-8 letter of
// code page 1251 (Cyrillic), or one byte that stands for itself. -1 when it is none of these.
int CharacterByte(std::string_view text)
{
    const auto u = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    if (text.size() == 1)
        return u(0);
    if (text.size() == 2 && text[0] == '\\') {
        switch (text[1]) {
        case 'n': return 0x0A;
        case '0': return 0x00;
        case '\\': return '\\';
        case '\'': return '\'';
        case '"': return '"';
        default: return -1;
        }
    }
    if (text.size() == 4 && text[0] == '\\' && text[1] == 'x' && DigitValue(text[2]) < 16 && DigitValue(text[3]) < 16)
        return DigitValue(text[2]) * 16 + DigitValue(text[3]);
    if (text.size() == 2 && (u(0) & 0xE0) == 0xC0 && (u(1) & 0xC0) == 0x80) {
        // For А, the bytes D0 90 give 0x10 << 6 | 0x10 = 0x410, which becomes 0xC0; я (0x44F)
        // becomes 0xFF.
        const int code = (u(0) & 0x1F) << 6 | (u(1) & 0x3F);
        if (code >= 0x410 && code <= 0x44F)
            return code - 0x410 + 0xC0; // А..я
        if (code == 0x401)
            return 0xA8; // Ё
        if (code == 0x451)
            return 0xB8; // ё
    }
    return -1;
}

} // namespace

// The dot counts as a name character, so NameEnd takes in the trailing "." of a decimal number
// such as "10." as part of the same token.
bool IsNameStart(char c) { return IsLetter(c) || c == '_' || c == '.'; }

bool IsNameChar(char c) { return IsNameStart(c) || IsDecimalDigit(c); }

size_t NameEnd(std::string_view line, size_t i)
{
    while (i < line.size() && IsNameChar(line[i]))
        ++i;
    return i;
}

bool ReadsAsNumber(std::string_view text, int radix)
{
    if (text.empty())
        return false;
    for (char c : text)
        if (DigitValue(c) >= radix)
            return false;
    return true;
}

bool IsRegisterName(std::string_view text)
{
    for (const MnemonicRow& row : RegisterTable) {
        if (text.size() != row.Name.size())
            continue;
        bool same = true;
        // Only the text is folded to lower case, so the names in RegisterTable must be lower case
        // already to match.
        for (size_t i = 0; i < text.size(); ++i)
            same = same && LowerCase(text[i]) == row.Name[i];
        if (same)
            return true;
    }
    return false;
}

size_t LocalLabelLength(std::string_view line, size_t i)
{
    size_t j = i;
    while (j < line.size() && IsDecimalDigit(line[j]))
        ++j;
    // A name character after the "$" rules the label out: "1$" and "1$+2" give length 2, but "1$a"
    // gives 0.
    if (j == i || j >= line.size() || line[j] != '$' || (j + 1 < line.size() && IsNameChar(line[j + 1])))
        return 0;
    return j + 1 - i;
}

// Label "1$" in scope 3 gets the key "1$@3", so the same number can be used again in another scope
// without a clash.
std::string LocalLabelKey(std::string_view label, int scope) { return std::string(label) + '@' + std::to_string(scope); }

size_t CharacterConstantLength(std::string_view line, size_t i)
{
    if (i >= line.size() || line[i] != '\'')
        return 0;
    // Starting at 1 after a backslash would read the first three characters of '\'' as a complete
    // constant and leave a stray quote behind. The longest text tried is the four characters of
    // \xHH.
    const size_t shortest = i + 1 < line.size() && line[i + 1] == '\\' ? 2 : 1; // '\'' is an escape
    for (size_t length = shortest; length <= 4 && i + 1 + length < line.size(); ++length)
        if (line[i + 1 + length] == '\'' && CharacterByte(line.substr(i + 1, length)) >= 0)
            return length + 2;
    return 0;
}

// Keeps only the first fault of a read, so the innermost cause is not overwritten while the
// callers unwind. The 0 it returns serves as false in the bool methods, which lets them fail in
// one statement.
int SourceValueReader::Fail(size_t index, std::string text) const
{
    if (errorColumn == 0) {
        errorColumn = int(index) + 1;
        errorText = std::move(text);
    }
    return 0;
}

bool SourceValueReader::ReadSymbol(std::string_view name, size_t start, uint16_t& value) const
{
    const auto it = symbols.find(name);
    // Cuts the scope off a local label's key, so a message shows "1$" and not "1$@3".
    const std::string shown(name.substr(0, name.find('@')));
    if (it == symbols.end()) {
        if (final)
            return Fail(start, "undefined name " + shown);
        // The read still succeeds in the first pass, so the length of the expression is known
        // before the name is defined; unknown tells the caller not to rely on the value.
        value = 0;
        unknown = true;
        return true;
    }
    if (!it->second.Known) {
        if (final)
            return Fail(start, "the value of " + shown +
                                   " is not known here: it is defined further down from names defined further down");
        unknown = true;
    }
    value = it->second.Value;
    // The result depends on the latest of the names read, so the maximum is kept; a symbol settled
    // at INT_MAX carries that through to the whole expression.
    latestLine = std::max(latestLine, it->second.Settled);
    return true;
}

bool SourceValueReader::ReadNumber(std::string_view line, size_t& i, uint16_t& value) const
{
    const size_t start = i;
    const size_t end = NameEnd(line, i);
    std::string_view digits = line.substr(start, end - start);
    int base = radix;
    // A prefix needs at least one character after it. A bare "0x" stays in the current radix and
    // is reported at its "x".
    if (digits.size() > 2 && digits[0] == '0' && (LowerCase(digits[1]) == 'x' || LowerCase(digits[1]) == 'o')) {
        base = LowerCase(digits[1]) == 'x' ? 16 : 8;
        // The dot overrides the radix: in radix 16, "10" is 16 but "10." is 10. With a non-decimal
        // digit, as in "1a.", the dot stays in the token and is reported as a bad digit.
        digits.remove_prefix(2);
    } else if (digits.size() > 1 && digits.back() == '.' && ReadsAsNumber(digits.substr(0, digits.size() - 1), 10)) {
        base = 10;
        digits.remove_suffix(1);
    }
    uint32_t v = 0;
    for (size_t k = 0; k < digits.size(); ++k) {
        const int d = DigitValue(digits[k]);
        if (d >= base) {
            // A prefix may have been removed from digits, so the index in the line comes from the
            // pointers: in "0x1G" at the start of a line, digits begins at 2 and k is 1, giving
            // index 3.
            const size_t bad = size_t(digits.data() - line.data()) + k;
            return Fail(bad, CharacterText(line[bad]) + " is not a digit in radix " + std::to_string(base));
        }
        v = v * uint32_t(base) + uint32_t(d);
        // Checked after each digit, so v is at most 0xFFFF before the next multiplication and
        // cannot overflow 32 bits however long the number is.
        if (v > 0xFFFF)
            return Fail(start, "the number " + std::string(line.substr(start, end - start)) + " does not fit in 16 bits");
    }
    if (digits.empty())
        return Fail(end, "digits expected after " + std::string(line.substr(start, end - start)));
    value = uint16_t(v);
    i = end;
    return true;
}

bool SourceValueReader::ReadTerm(std::string_view line, size_t& i, uint16_t& value) const
{
    const size_t start = i;
    if (i >= line.size())
        return false;
    if (const size_t length = CharacterConstantLength(line, i)) {
        value = uint16_t(CharacterByte(line.substr(i + 1, length - 2)));
        i += length;
        return true;
    }
    if (line[i] == '\'')
        return Fail(i, "a character constant is one character between ' and ' (or \\n \\0 \\\\ \\' \\\" \\xHH)");
    // Must come before the number test, since a local label starts with decimal digits too;
    // otherwise "1$" would be read as the number 1 with "$" left over.
    if (const size_t length = LocalLabelLength(line, i)) {
        if (!ReadSymbol(LocalLabelKey(line.substr(i, length), scope), i, value))
            return false;
        i += length;
        return true;
    }
    // A name cannot start with a digit, so no symbol lookup is needed here. A hexadecimal number
    // that starts with a letter, such as "beef", is decided further down.
    if (IsDecimalDigit(line[i]))
        return ReadNumber(line, i, value);
    const size_t end = NameEnd(line, i);
    const std::string_view token = line.substr(start, end - start);
    if (token.empty())
        return false;
    if (token == ".") {
        value = dot;
    } else if (IsRegisterName(token)) {
        // Tested before the symbols, so a register name is refused here even if a symbol of that
        // name exists.
        return Fail(start, "the register " + std::string(token) + " cannot stand where a value is expected");
    } else if (symbols.contains(token) || (names && names->contains(token)) || !ReadsAsNumber(token, radix)) {
        if (!ReadSymbol(token, start, value))
            return false;
    } else {
        return ReadNumber(line, i, value);
    }
    i = end;
    return true;
}

bool SourceValueReader::Unary(std::string_view line, size_t& i, uint16_t& value) const
{
    if (i < line.size() && (line[i] == '-' || line[i] == '~' || line[i] == '+')) {
        const char op = line[i];
        size_t j = SkipSpaces(line, i + 1);
        uint16_t operand = 0;
        // Recursing into Unary allows chains such as "-~1" and binds the sign tighter than a
        // binary operator: "-2+3" is 1.
        if (!Unary(line, j, operand)) {
            if (errorColumn == 0)
                Fail(j, std::string("value expected after '") + op + "'");
            return false;
        }
        value = op == '-' ? uint16_t(-operand) : op == '~' ? uint16_t(~operand)
                                                           : operand;
        i = j;
        return true;
    }
    if (i < line.size() && line[i] == '(') {
        const size_t open = i;
        size_t j = SkipSpaces(line, i + 1);
        // Parentheses start again at the loosest level, so any operator may stand inside them.
        if (!Expression(line, j, value, 1)) {
            if (errorColumn == 0)
                Fail(j, "value expected after '('");
            return false;
        }
        j = SkipSpaces(line, j);
        if (j >= line.size() || line[j] != ')')
            return Fail(open, "this '(' has no closing ')'");
        i = j + 1;
        return true;
    }
    return ReadTerm(line, i, value);
}

// Reads a chain of operators of one level, with operands from the next tighter level. As the right
// operand is read at level + 1, equal operators group from the left: "9-4-3" gives 5, then 2.
bool SourceValueReader::Expression(std::string_view line, size_t& i, uint16_t& value, int level) const
{
    if (level > TightestLevel)
        return Unary(line, i, value);
    if (!Expression(line, i, value, level + 1))
        return false;
    for (;;) {
        size_t j = SkipSpaces(line, i);
        const Operator* op = j < line.size() ? OperatorAt(line, j) : nullptr;
        // An operator of another level is left for a caller. i still stands before the spaces, so
        // trailing spaces are not counted in the length when no operator follows.
        if (!op || op->Level != level)
            return true;
        const size_t at = j;
        j = SkipSpaces(line, j + op->Text.size());
        uint16_t right = 0;
        if (!Expression(line, j, right, level + 1)) {
            if (errorColumn == 0)
                Fail(j, "value expected after '" + std::string(op->Text) + "'");
            return false;
        }
        const uint16_t left = value;
        // The first character is enough to tell the operators of the table apart.
        switch (op->Text[0]) {
        case '|': value = left | right; break;
        case '^': value = left ^ right; break;
        case '&': value = left & right; break;
        // Counts above 15 are handled apart because C++ leaves a shift by the width of the
        // promoted int or more undefined. Right shifts bring in zeros, as the operands are
        // unsigned.
        case '<': value = right > 15 ? 0 : uint16_t(left << right); break;
        case '>': value = right > 15 ? 0 : uint16_t(left >> right); break;
        case '+': value = uint16_t(left + right); break;
        case '-': value = uint16_t(left - right); break;
        case '*': value = uint16_t(left * right); break;
        case '/':
        case '%':
            if (right == 0) {
                // In the first pass the zero may come from a name not yet defined, so the quotient
                // or remainder is taken as 0 and a real division by zero is reported in the final
                // pass.
                if (final && !unknown)
                    return Fail(at, "division by zero");
                value = 0;
            } else {
                value = op->Text[0] == '/' ? uint16_t(left / right) : uint16_t(left % right);
            }
            break;
        }
        i = j;
    }
}

// Returns the number of characters read from the 1-based pos, or 0 on failure: "3 + 4 ,1" at pos 1
// gives 5. When it returns 0, errorColumn tells a faulty expression from text where no value
// starts, and value may hold a partial result, as after "1+".
int SourceValueReader::ReadValue(std::string_view line, int pos, uint16_t& value) const
{
    errorColumn = 0;
    errorText.clear();
    unknown = false;
    latestLine = 0;
    if (pos < 1)
        return 0;
    const size_t start = size_t(pos - 1);
    size_t i = start;
    if (!Expression(line, i, value, 1))
        return 0;
    return int(i - start);
}
