#include "FirmwareExpr.h"

#include "FirmwareAsm.h"
#include "debugger/Numbers.h"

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
    const unsigned char u = static_cast<unsigned char>(c);
    if (u > 32 && u < 127)
        return std::string("'") + c + "'";
    return "the byte " + SourceNumberText(u, 16, 2) + " (hexadecimal)";
}

} // namespace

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
        for (size_t i = 0; i < text.size(); ++i)
            same = same && LowerCase(text[i]) == row.Name[i];
        if (same)
            return true;
    }
    return false;
}

int SourceValueReader::Fail(size_t index, std::string text) const
{
    errorColumn = int(index) + 1;
    errorText = std::move(text);
    return 0;
}

bool SourceValueReader::ReadTerm(std::string_view line, size_t& i, uint16_t& value) const
{
    const size_t start = i;
    const size_t end = NameEnd(line, i);
    const std::string_view token = line.substr(start, end - start);
    if (token.empty())
        return false;
    if (token == ".") {
        value = dot;
    } else if (ReadsAsNumber(token, radix)) {
        uint32_t v = 0;
        for (char c : token) {
            v = v * uint32_t(radix) + uint32_t(DigitValue(c));
            if (v > 0xFFFF)
                return Fail(start, "the number " + std::string(token) + " does not fit in 16 bits");
        }
        value = uint16_t(v);
    } else if (IsDecimalDigit(token[0])) {
        size_t bad = start;
        while (DigitValue(line[bad]) < radix)
            ++bad;
        return Fail(bad, CharacterText(line[bad]) + " is not a digit in radix " + std::to_string(radix));
    } else if (IsRegisterName(token)) {
        return Fail(start, "the register " + std::string(token) + " cannot stand where a value is expected");
    } else if (const auto it = symbols.find(token); it != symbols.end()) {
        value = it->second.Value;
        if (it->second.Line > latestLine)
            latestLine = it->second.Line;
    } else if (!final) {
        value = 0;
        unknown = true;
    } else {
        return Fail(start, "undefined name " + std::string(token));
    }
    i = end;
    return true;
}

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
    const bool negate = i < line.size() && line[i] == '-';
    if (negate)
        ++i;
    uint16_t term = 0;
    if (!ReadTerm(line, i, term)) {
        if (negate && errorColumn == 0)
            Fail(i, "value expected after '-'");
        return 0;
    }
    uint16_t result = negate ? uint16_t(-term) : term;
    for (;;) {
        size_t j = i;
        while (j < line.size() && line[j] == ' ')
            ++j;
        if (j >= line.size() || (line[j] != '+' && line[j] != '-'))
            break;
        const char op = line[j++];
        while (j < line.size() && line[j] == ' ')
            ++j;
        if (!ReadTerm(line, j, term)) {
            if (errorColumn == 0)
                Fail(j, std::string("value expected after '") + op + "'");
            return 0;
        }
        result = op == '+' ? uint16_t(result + term) : uint16_t(result - term);
        i = j;
    }
    value = result;
    return int(i - start);
}
