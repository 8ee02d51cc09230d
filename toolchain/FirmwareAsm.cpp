// The two passes of pv27-as. The first pass only learns where every label lies; the second
// assembles with all names known. Both go through every line the same way, so a line that fails
// fails in both, and the second pass, after an error it alone finds (a branch out of range, an
// undefined name), moves on to where the first pass went, so that one fault does not shift every
// address after it.
#include "FirmwareAsm.h"

#include "FirmwareExpr.h"
#include "FirmwareListing.h"
#include "debugger/Numbers.h"

#include <algorithm>
#include <set>
#include <utility>

namespace {

constexpr uint32_t AddressSpace = 0x10000;

size_t SkipBlanks(std::string_view text, size_t i)
{
    while (i < text.size() && text[i] == ' ')
        ++i;
    return i;
}

std::string Lower(std::string_view text)
{
    std::string s(text);
    for (char& c : s)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return s;
}

class SourceAssembler {
public:
    explicit SourceAssembler(ExpandedSource source);
    SourceImage Run(bool withListing);

private:
    ExpandedSource source;
    std::vector<ExpandedLine>& lines = source.Lines;

    SourceSymbols symbols;
    SourceValueReader reader{symbols};
    std::set<std::pair<int, size_t>> duplicateLabels; // line, index: found in the first pass

    int pass = 1;
    int radix = DefaultSourceRadix;
    uint32_t location = 0;
    uint32_t sectionStart = 0;
    uint32_t base = AddressSpace; // lowest start of a section that writes; known after pass 1
    uint32_t end = 0;             // past the highest byte written
    bool romOverflowReported = false;
    std::vector<uint8_t> memory = std::vector<uint8_t>(AddressSpace, 0);
    std::vector<int> writtenBy = std::vector<int>(AddressSpace, 0); // index + 1 of the line that wrote
    std::vector<uint32_t> firstPassEnd;                             // location after each line

    int lineNumber = 0; // index + 1 into lines, across all files: what comes first
    size_t statementIndex = 0;
    bool lineFailed = false;
    bool lineOverlapReported = false;
    std::vector<SourceMessage> errors;
    size_t errorCount = 0;
    std::vector<ListedLine> listed;
    std::vector<SourceLocation> instructionLines;
    ListedLine* listing = nullptr; // the current line's entry, when listing

    void Error(size_t index, std::string text);
    std::string LineText(int number) const;
    std::string AddressText(uint32_t address) const
    {
        return SourceNumberText(address, radix, int(SourceNumberText(0xFFFF, radix).size()));
    }
    void RunPass(int number);
    void AssembleOneLine(size_t n);
    size_t Labels(std::string& text, size_t i);
    void DefineLabel(std::string_view name, size_t index);
    void Instruction(const std::string& text, size_t i);
    void Directive(size_t n, std::string_view text, size_t i);
    bool Value(std::string_view text, size_t& i, uint16_t& value, bool early = false);
    bool ValueList(std::string_view text, size_t i, bool bytes);
    bool Strings(size_t n, std::string_view text, size_t i, bool terminate);
    bool Origin(std::string_view text, size_t i);
    bool Reserve(std::string_view text, size_t i, uint32_t unit);
    bool SetSourceRadix(std::string_view text, size_t i);
    bool LineEnd(std::string_view text, size_t i);
    void EmitByte(uint8_t b);
    void EmitWord(uint16_t w);
};

SourceAssembler::SourceAssembler(ExpandedSource source) : source(std::move(source))
{
    firstPassEnd.resize(lines.size());
}

void SourceAssembler::Error(size_t index, std::string text)
{
    if (lineFailed)
        return; // the first fault of a line is the one worth reading
    lineFailed = true;
    if (pass == 2 && ++errorCount <= MaxKeptErrors) {
        const ExpandedLine& line = lines[size_t(lineNumber - 1)];
        errors.push_back({line.Line, int(index) + 1, std::move(text), source.Files[size_t(line.File)]});
    }
}

// "line 12" for a line of the file being assembled, "line 12 of font.s" for one of another file.
std::string SourceAssembler::LineText(int number) const
{
    const ExpandedLine& line = lines[size_t(number - 1)];
    std::string text = "line " + std::to_string(line.Line);
    if (line.File != lines[size_t(lineNumber - 1)].File)
        text += " of " + source.Files[size_t(line.File)];
    return text;
}

void SourceAssembler::EmitByte(uint8_t b)
{
    if (location >= AddressSpace) {
        Error(statementIndex, "the code passes the end of the address space");
        return;
    }
    const uint32_t a = location++;
    if (pass == 1) {
        if (sectionStart < base)
            base = sectionStart;
        return;
    }
    if (listing)
        listing->Bytes.push_back(b);
    if (base < RomImageEnd && a >= RomImageEnd && !romOverflowReported) {
        romOverflowReported = true;
        Error(statementIndex, "the image starts in the ROM at " + AddressText(base) +
                                  " and passes its end at " + AddressText(RomImageEnd) +
                                  " (a ROM image holds at most 8192 bytes)");
    }
    if (writtenBy[a] != 0 && !lineOverlapReported) {
        lineOverlapReported = true;
        Error(statementIndex, "this overwrites " + AddressText(a) + ", already written on " +
                                  LineText(writtenBy[a]));
    }
    writtenBy[a] = lineNumber;
    memory[a] = b;
    if (a + 1 > end)
        end = a + 1;
}

void SourceAssembler::EmitWord(uint16_t w)
{
    if (location & 1) {
        Error(statementIndex, "a word cannot start at the odd address " + AddressText(location) +
                                  " (.even aligns)");
        return;
    }
    EmitByte(uint8_t(w));
    EmitByte(uint8_t(w >> 8));
}

bool SourceAssembler::Value(std::string_view text, size_t& i, uint16_t& value, bool early)
{
    const int taken = reader.ReadValue(text, int(i) + 1, value);
    if (taken <= 0) {
        if (reader.errorColumn)
            Error(size_t(reader.errorColumn - 1), reader.errorText);
        else
            Error(i, "value expected");
        return false;
    }
    if (early && (reader.unknown || reader.latestLine > lineNumber)) {
        // .org and the reservations decide where later labels lie, so they cannot wait for them.
        Error(i, "this value must not use names defined further down");
        return false;
    }
    i += size_t(taken);
    return true;
}

bool SourceAssembler::LineEnd(std::string_view text, size_t i)
{
    i = SkipBlanks(text, i);
    if (i < text.size()) {
        Error(i, "unexpected text after the directive");
        return false;
    }
    return true;
}

bool SourceAssembler::ValueList(std::string_view text, size_t i, bool bytes)
{
    for (;;) {
        const size_t start = i;
        uint16_t v = 0;
        if (!Value(text, i, v))
            return false;
        if (bytes) {
            if (reader.final && v > 0xFF && v < 0xFF80) {
                Error(start, "the value " + SourceNumberText(v, radix) + " does not fit in a byte");
                return false;
            }
            EmitByte(uint8_t(v));
        } else {
            EmitWord(v);
        }
        i = SkipBlanks(text, i);
        if (i >= text.size())
            return true;
        if (text[i] != ',') {
            Error(i, "',' or the end of the line expected");
            return false;
        }
        i = SkipBlanks(text, i + 1);
    }
}

// "text" with the escapes \" \\ \n \0 and \xHH (two hexadecimal digits); every other byte of the
// source stands for itself, so a file saved in code page 1251 gives the device's own letters.
bool SourceAssembler::Strings(size_t n, std::string_view text, size_t i, bool terminate)
{
    const std::string_view bytes = source.Raw(lines[n]);
    for (;;) {
        if (i >= text.size() || text[i] != '"') {
            Error(i, "a string in double quotes expected");
            return false;
        }
        const size_t open = i++;
        for (;;) {
            if (i >= text.size()) {
                Error(open, "this string has no closing '\"'");
                return false;
            }
            const char c = bytes[i];
            if (c == '"')
                break;
            if (c != '\\') {
                EmitByte(uint8_t(c));
                ++i;
                continue;
            }
            const char e = i + 1 < text.size() ? bytes[i + 1] : '\0';
            if (e == '"' || e == '\\') {
                EmitByte(uint8_t(e));
                i += 2;
            } else if (e == 'n') {
                EmitByte(0x0A);
                i += 2;
            } else if (e == '0') {
                EmitByte(0x00);
                i += 2;
            } else if (e == 'x' && i + 3 < text.size() && DigitValue(bytes[i + 2]) < 16 &&
                       DigitValue(bytes[i + 3]) < 16) {
                EmitByte(uint8_t(DigitValue(bytes[i + 2]) * 16 + DigitValue(bytes[i + 3])));
                i += 4;
            } else {
                Error(i, "unknown escape: use \\\" \\\\ \\n \\0 or \\x with two hexadecimal digits");
                return false;
            }
        }
        i = SkipBlanks(text, i + 1);
        if (i >= text.size())
            break;
        if (text[i] != ',') {
            Error(i, "',' or the end of the line expected");
            return false;
        }
        i = SkipBlanks(text, i + 1);
    }
    if (terminate)
        EmitByte(0);
    return true;
}

bool SourceAssembler::Origin(std::string_view text, size_t i)
{
    uint16_t v = 0;
    if (!Value(text, i, v, true) || !LineEnd(text, i))
        return false;
    location = v;
    sectionStart = v;
    if (listing)
        listing->Address = v;
    return true;
}

bool SourceAssembler::Reserve(std::string_view text, size_t i, uint32_t unit)
{
    const size_t start = i;
    uint16_t count = 0;
    if (!Value(text, i, count, true) || !LineEnd(text, i))
        return false;
    if (unit == 2 && (location & 1)) {
        Error(start, "words cannot start at the odd address " + AddressText(location));
        return false;
    }
    if (location + count * unit > AddressSpace) {
        Error(start, "this passes the end of the address space");
        return false;
    }
    location += count * unit;
    return true;
}

bool SourceAssembler::SetSourceRadix(std::string_view text, size_t i)
{
    const size_t stop = NameEnd(text, i);
    const std::string_view token = text.substr(i, stop - i);
    const bool decimal = !token.empty() && token.size() <= 2 && ReadsAsNumber(token, 10);
    const int value = decimal ? TextToNumber(token, 10) : 0;
    if (value < 8 || value > 16) {
        Error(i, "the radix must be written in decimal, from 8 to 16");
        return false;
    }
    if (!LineEnd(text, stop))
        return false;
    radix = value;
    reader.radix = value;
    return true;
}

void SourceAssembler::Directive(size_t n, std::string_view text, size_t i)
{
    statementIndex = i;
    const size_t stop = NameEnd(text, i + 1);
    const std::string name = Lower(text.substr(i, stop - i));
    if (stop < text.size() && text[stop] != ' ') {
        Error(stop, "space expected after " + name);
        return;
    }
    const size_t args = SkipBlanks(text, stop);
    if (name == ".include") { // taken in before the passes; only its fault is left to report
        if (const auto fault = source.IncludeFaults.find(n); fault != source.IncludeFaults.end())
            Error(size_t(fault->second.Column - 1), fault->second.Text);
        return;
    }
    if (listing && name != ".radix")
        listing->HasAddress = true;
    if (listing && (name == ".word" || name == ".byte" || name == ".ascii" || name == ".asciz"))
        listing->Words = name == ".word";
    if (name == ".org")
        Origin(text, args);
    else if (name == ".word")
        ValueList(text, args, false);
    else if (name == ".byte")
        ValueList(text, args, true);
    else if (name == ".ascii" || name == ".asciz")
        Strings(n, text, args, name == ".asciz");
    else if (name == ".even")
        location += (LineEnd(text, args) && (location & 1)) ? 1 : 0;
    else if (name == ".blkb")
        Reserve(text, args, 1);
    else if (name == ".blkw")
        Reserve(text, args, 2);
    else if (name == ".radix")
        SetSourceRadix(text, args);
    else
        Error(i, "unknown directive " + name);
}

void SourceAssembler::DefineLabel(std::string_view name, size_t index)
{
    if (name == ".") {
        Error(index, ". is the location counter and cannot be a label");
    } else if (ReadsAsNumber(name, radix)) {
        Error(index, "the label " + std::string(name) + " reads as a number in radix " + std::to_string(radix) +
                         "; give it another name");
    } else if (IsRegisterName(name)) {
        Error(index, std::string(name) + " is a register name and cannot be a label");
    } else if (location >= AddressSpace) {
        Error(index, "the label " + std::string(name) + " lies past the end of the address space");
    } else if (pass == 1) {
        const auto [it, added] = symbols.try_emplace(std::string(name), SourceSymbol{uint16_t(location), lineNumber});
        if (!added)
            duplicateLabels.emplace(lineNumber, index);
    } else if (duplicateLabels.contains({lineNumber, index})) {
        Error(index, "the label " + std::string(name) + " is already defined on " +
                         LineText(symbols.find(name)->second.Line));
    }
}

// Every "name:" at the start; their text becomes spaces so that columns stay where they were.
size_t SourceAssembler::Labels(std::string& text, size_t i)
{
    while (i < text.size() && IsNameStart(text[i])) {
        const size_t stop = NameEnd(text, i);
        if (stop >= text.size() || text[stop] != ':')
            break;
        DefineLabel(std::string_view(text).substr(i, stop - i), i);
        if (listing)
            listing->HasAddress = true;
        for (size_t k = i; k <= stop; ++k)
            text[k] = ' ';
        i = SkipBlanks(text, stop + 1);
    }
    if (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        const size_t stop = NameEnd(text, i);
        if (stop < text.size() && text[stop] == ':')
            Error(i, "a label must start with a letter, '_' or '.'");
    }
    return i;
}

void SourceAssembler::Instruction(const std::string& text, size_t i)
{
    statementIndex = i;
    if (location & 1) {
        Error(i, "an instruction cannot start at the odd address " + AddressText(location) +
                     " (.even aligns)");
        return;
    }
    reader.errorColumn = 0;
    if (listing)
        listing->HasAddress = true;
    const AssembledLine line = AssembleText(text, uint16_t(location), &reader);
    if (line.Error != AsmError::None) {
        if (reader.errorColumn)
            Error(size_t(reader.errorColumn - 1), reader.errorText);
        else
            Error(size_t(line.Pos - 1), AsmErrorText(line.Error));
        return;
    }
    if (listing)
        listing->Words = true;
    if (pass == 2) {
        const ExpandedLine& at = lines[size_t(lineNumber - 1)];
        instructionLines.push_back({uint16_t(location), source.Files[size_t(at.File)], at.Line});
    }
    for (int k = 0; k < line.WordCount; ++k)
        EmitWord(line.Words[k]);
}

void SourceAssembler::AssembleOneLine(size_t n)
{
    lineNumber = int(n) + 1;
    lineFailed = false;
    lineOverlapReported = false;
    statementIndex = 0;
    if (listing) {
        *listing = ListedLine();
        listing->Address = uint16_t(location);
    }
    std::string text = SourceStatementText(source.Raw(lines[n]));
    size_t i = Labels(text, SkipBlanks(text, 0));
    reader.dot = uint16_t(location); // "." is where the statement starts, in every operand
    if (i < text.size()) {
        if (text[i] == '.')
            Directive(n, text, i);
        else
            Instruction(text, i);
    }
    if (listing)
        listing->Radix = radix;
    if (pass == 1)
        firstPassEnd[n] = location;
    else if (lineFailed)
        location = firstPassEnd[n];
}

void SourceAssembler::RunPass(int number)
{
    pass = number;
    radix = DefaultSourceRadix;
    reader.radix = radix;
    reader.final = number == 2;
    location = 0;
    sectionStart = 0;
    for (size_t n = 0; n < lines.size(); ++n) {
        if (!listed.empty())
            listing = &listed[n];
        AssembleOneLine(n);
    }
    listing = nullptr;
}

SourceImage SourceAssembler::Run(bool withListing)
{
    RunPass(1);
    if (withListing)
        listed.resize(lines.size());
    RunPass(2);
    SourceImage result;
    result.Errors = std::move(errors);
    result.ErrorCount = errorCount;
    result.Files = source.Files;
    result.Lines = std::move(instructionLines);
    result.Radix = radix;
    std::vector<std::pair<int, SymbolEntry>> byLine;
    for (const auto& [name, symbol] : symbols)
        byLine.push_back({symbol.Line, SymbolEntry{symbol.Value, name}});
    std::stable_sort(byLine.begin(), byLine.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [line, entry] : byLine)
        result.Labels.push_back(std::move(entry));
    if (end > 0) {
        result.Base = uint16_t(base);
        result.Bytes.assign(memory.begin() + base, memory.begin() + end);
    }
    if (withListing && result.Errors.empty()) {
        std::vector<std::string_view> raw;
        raw.reserve(lines.size());
        for (const ExpandedLine& line : lines)
            raw.push_back(source.Raw(line));
        result.Listing = ListingText(listed, raw);
    }
    return result;
}

} // namespace

SourceImage AssembleSource(std::string_view source, bool withListing)
{
    return AssembleSourceFile(source, "", withListing, ReadSourceFile);
}

SourceImage AssembleSourceFile(std::string_view source, const std::string& path, bool withListing,
                               const SourceFileReader& read)
{
    return SourceAssembler(ExpandSource(source, path, read)).Run(withListing);
}

bool AssembleSourceLine(std::string_view text, uint16_t address, int radix, std::vector<uint16_t>& words)
{
    const SourceSymbols none;
    SourceValueReader reader(none);
    reader.radix = radix;
    reader.dot = address;
    const AssembledLine line = AssembleText(text, address, &reader);
    if (line.Error != AsmError::None)
        return false;
    words.assign(line.Words, line.Words + line.WordCount);
    return true;
}

std::string SourceNumberText(uint32_t value, int radix, int minDigits)
{
    std::string text = NumberToText(value, radix, ' ');
    text.erase(0, text.find_first_not_of(' '));
    if (int(text.size()) < minDigits)
        text.insert(0, size_t(minDigits) - text.size(), '0');
    return text;
}
