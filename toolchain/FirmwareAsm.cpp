// The two passes of pv27-as. The first pass only learns where every label lies; the second
// assembles with all names known. Both go through every line the same way, so a line that fails
// fails in both, and the second pass, after an error it alone finds (a branch out of range, an
// undefined name), moves on to where the first pass went, so that one fault does not shift every
// address after it.
#include "FirmwareAsm.h"
#include "Blanks.h"

#include "FirmwareExpr.h"
#include "FirmwareListing.h"
#include "FirmwareMacros.h"
#include "debugger/Numbers.h"

#include <algorithm>
#include <climits>
#include <deque>
#include <map>
#include <set>
#include <utility>

namespace {

// One more than the highest 16-bit address. Addresses are counted in uint32_t so that the location
// can rest at this value after a byte at 0xFFFF; in a uint16_t it would wrap to 0 and the end
// could not be told from the start.
constexpr uint32_t AddressSpace = 0x10000;

std::string Lower(std::string_view text)
{
    // Only A to Z change, whatever the locale; bytes above 127 pass through unchanged.
    std::string s(text);
    for (char& c : s)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return s;
}

// The word at text[i] as a message names it.
std::string WordAt(std::string_view text, size_t i)
{
    if (i >= text.size())
        return "the end of the line";
    size_t end = i;
    while (end < text.size() && text[end] != ' ' && text[end] != ',')
        ++end;
    // A space or a comma at i would give an empty word, so that one character is named instead, as
    // in "','".
    if (end == i)
        ++end;
    std::string word = "'";
    for (const char c : text.substr(i, end - i)) {
        const unsigned char u = static_cast<unsigned char>(c);
        // Bytes outside printable ASCII are written as escapes so that the message stays readable:
        // a tab (9) becomes \x09.
        word += u >= 32 && u < 127 ? std::string(1, c) : "\\x" + SourceNumberText(u, 16, 2);
    }
    return word + "'";
}

// The row whose name is exactly word, the byte form ("movb") included.
const MnemonicRow* MnemonicNamed(std::string_view word)
{
    // The comparison ignores case, and the first matching row of the table wins. DefineMacro
    // relies on this too, to refuse a macro named like an instruction.
    const std::string lower = Lower(word);
    for (const MnemonicRow& row : MnemonicTable) {
        if (row.Kind == KindIllop)
            continue;
        if (lower == row.Name)
            return &row;
        // The byte form has no row of its own: "movb" is one longer than "mov", starts with it and
        // ends in 'b'. Rows of other kinds match by their full name alone.
        if ((row.Kind == KindDouble || row.Kind == KindSingle) && lower.size() == row.Name.size() + 1 &&
            lower.starts_with(row.Name) && lower.back() == 'b')
            return &row;
    }
    return nullptr;
}

// A "(" at an operand's start that holds more than a register name is grouping; the line
// assembler would take it for a register operand, so a "+" goes before it ("+(2+3)" is 5). The
// positions where one went in are kept to put columns back.
std::string GroupedOperands(const std::string& text, size_t operands, std::vector<size_t>& inserted)
{
    // The mnemonic and the blanks after it are copied as they are. From there operandStart marks
    // the places where a "(" may need its "+": the first operand, and whatever follows a comma.
    std::string out = text.substr(0, operands);
    size_t i = operands;
    bool operandStart = true;
    while (i < text.size()) {
        if (operandStart) {
            operandStart = false;
            // The '@' goes ahead of any inserted "+", so "@(2+3)" becomes "@+(2+3)".
            if (text[i] == '@')
                out += text[i++];
            // A "-(" is looked at as well, since it may be "-(r1)" or a negated group. For a group
            // the "+" goes before the minus: "-(2+3)" becomes "+-(2+3)".
            const size_t paren = i < text.size() && text[i] == '-' ? i + 1 : i;
            if (paren < text.size() && text[paren] == '(') {
                // A register name alone (spaces around it, or the ")" missing) stays for the line
                // assembler, which then says what is wrong with it.
                const size_t close = text.find(')', paren);
                // "(r1)" and "( r1 )" count as a register name alone, because the ")" follows it
                // directly or after blanks. In "(r1+2)" something else comes first, so that one is
                // treated as grouping.
                const size_t first = SkipBlanks(text, paren + 1);
                const size_t nameEnd = NameEnd(text, first);
                const bool registerName = IsRegisterName(std::string_view(text).substr(first, nameEnd - first)) &&
                                          (close == std::string::npos || SkipBlanks(text, nameEnd) == close);
                if (!registerName) {
                    // The position is kept as an index into the text before any insertion; Error
                    // compares the columns it is given against it.
                    inserted.push_back(i);
                    out += '+';
                }
            }
            continue;
        }
        // A character constant is copied whole, so that a comma inside it does not start a new
        // operand.
        if (const size_t length = CharacterConstantLength(text, i)) {
            out += text.substr(i, length);
            i += length;
            continue;
        }
        if (text[i] == ',') {
            out += text[i++];
            // The blanks after the comma are copied here, so that the operand test meets the
            // operand's first character and not a space.
            while (i < text.size() && text[i] == ' ')
                out += text[i++];
            operandStart = true;
            continue;
        }
        out += text[i++];
    }
    return out;
}

// Where a statement came from, indexed by the statement's number. File is an index into
// source.Files. Lines of a macro expansion carry the file and line of the call, so messages about
// them point at the call.
struct StatementInfo {
    int File = 0;
    int Line = 0;
    bool Expansion = false;
};

// One open .if; the innermost is at the back of the conditionals stack. Active can be true only
// while ParentActive is, so looking at the innermost entry is enough to know whether text
// assembles.
struct Conditional {
    bool Active = true;       // this branch assembles
    bool ParentActive = true; // the text around the .if assembles
    bool ElseSeen = false;
    int Statement = 0; // where the .if stands
};

// Holds the state that both passes share and the state of the line in hand. Process takes each
// line through macro collection, conditionals, labels and then a constant, macro call, directive
// or instruction, and a macro call feeds its body back into Process. An object serves one Run: the
// errors are moved out at its end, and memory and writtenBy are not cleared for another.
class SourceAssembler {
public:
    explicit SourceAssembler(ExpandedSource source);
    SourceImage Run(bool withListing);

private:
    ExpandedSource source;
    // Refers to the member above, which must therefore be declared first. A copy of the whole
    // object would still refer to the original's lines.
    std::vector<ExpandedLine>& lines = source.Lines;

    SourceSymbols symbols;
    SourceValueReader reader{symbols};
    // std::less<> allows lookups by string_view without building a string; macros uses it the same
    // way.
    std::set<std::string, std::less<>> names;    // every name defined, from a first look at the source
    std::set<std::pair<int, size_t>> duplicates; // statement, column: found in the first pass
    std::map<std::string, SourceMacro, std::less<>> macros;
    // Holds entries just for the .if directives met in text that assembles; those in skipped text
    // decide nothing and take no entry.
    std::vector<bool> decisions; // of every .if in the first pass, which the second takes over
    size_t decisionIndex = 0;

    int pass = 1;
    int radix = DefaultSourceRadix;
    uint32_t location = 0;
    uint32_t sectionStart = 0;
    // Lowered to the start of a section, not to the address of the byte, when the section emits
    // something. Space reserved ahead of the first byte is thus part of the image, and a section
    // that emits nothing does not count.
    uint32_t base = AddressSpace; // lowest start of a section that writes; known after pass 1
    uint32_t end = 0;             // past the highest byte written
    bool romOverflowReported = false;
    std::vector<uint8_t> memory = std::vector<uint8_t>(AddressSpace, 0);
    // The added 1 leaves 0 free to mean that nothing has been written at the address, as the first
    // statement has index 0.
    std::vector<int> writtenBy = std::vector<int>(AddressSpace, 0); // statement + 1 of the writer
    std::vector<uint32_t> firstPassEnd;                             // location after each statement
    std::vector<StatementInfo> statements;                          // built by the first pass

    // The statement being assembled.
    int statement = 0; // its index, counted through the whole source
    int nextStatement = 0;
    int lineIndex = -1; // into lines, for a line of the source; -1 in an expansion
    // A view of the text given to Process, valid while that text lives. For a line of an expansion
    // that is a string local to the loop in MacroCall.
    std::string_view raw;
    std::string echo;      // its text as messages show it
    std::string macroName; // the macro whose expansion it is part of
    int depth = 0;
    size_t statementIndex = 0;
    bool lineFailed = false;
    bool lineOverlapReported = false;
    std::vector<size_t> inserted; // columns that GroupedOperands added

    // Taken from nextScope, which only goes up within a pass, so that two stretches of source do
    // not share a scope number.
    int scope = 0; // of the local labels
    int nextScope = 0;
    std::vector<Conditional> conditionals;
    // Points at discarded or into macros. Adding other macros does not move the entries of a
    // std::map, so the pointer stays good while a body is read.
    SourceMacro* defining = nullptr; // the macro whose body is being read
    SourceMacro discarded;           // the body of a macro that could not be defined
    std::string definingName;
    int definingNest = 0;

    std::vector<SourceMessage> errors;
    // Counts every reported error, also those beyond MaxKeptErrors that are not stored.
    size_t errorCount = 0;
    bool withListing = false;
    std::deque<ListedLine> listed; // a deque: an expansion adds entries while its call's is in use
    ListedLine* listing = nullptr; // the current statement's entry, when listing
    std::vector<SourceLocation> lineAddresses;

    void Error(size_t index, std::string text);
    void StatementError(int at, std::string text);
    std::string LineText(int number) const;
    std::string AddressText(uint32_t address) const
    {
        // Padded to the width that 0xFFFF has in the current radix: six digits in octal, so
        // address 8 shows as 000010, and four in hexadecimal.
        return SourceNumberText(address, radix, int(SourceNumberText(0xFFFF, radix).size()));
    }
    void RunPass(int number);
    void Process(std::string_view text, int file, int line, bool expansion, int index);
    bool ConditionalDirective(const std::string& text);
    bool Collect(const std::string& text, int file, int line);
    size_t Labels(std::string& text, size_t i);
    void DefineName(std::string_view name, size_t index, uint16_t value, bool constant, bool known, int settled);
    void DefineLabel(std::string_view name, size_t index);
    bool Constant(std::string_view text, size_t i);
    void Equate(std::string_view text, size_t i);
    bool MacroCall(const std::string& text, size_t i);
    void DefineMacro(std::string_view text, size_t i);
    void Instruction(const std::string& text, size_t i);
    void Directive(std::string_view text, size_t i);
    bool Value(std::string_view text, size_t& i, uint16_t& value, bool early = false);
    bool ValueList(std::string_view text, size_t i, bool bytes);
    bool Strings(std::string_view text, size_t i, bool terminate);
    bool Origin(std::string_view text, size_t i);
    bool Reserve(std::string_view text, size_t i, uint32_t unit);
    bool SetSourceRadix(std::string_view text, size_t i);
    bool LineEnd(std::string_view text, size_t i);
    bool AlignForWord(size_t index, const char* what);
    void EmitByte(uint8_t b);
    void EmitWord(uint16_t w);
};

// The body need not touch lines: its initializer names the member source, which has taken over the
// parameter's contents by then.
SourceAssembler::SourceAssembler(ExpandedSource source) : source(std::move(source)) {}

// Takes a zero-based index into the statement and reports a one-based column. Both passes mark the
// line as failed, but only the second counts and stores the message, so a fault met in both is
// reported once.
void SourceAssembler::Error(size_t index, std::string text)
{
    if (lineFailed)
        return; // the first fault of a line is the one worth reading
    lineFailed = true;
    if (pass == 2 && ++errorCount <= MaxKeptErrors) {
        // Takes back the "+" signs that GroupedOperands put in. In "mov (2+3),r0" the "+" went in
        // at 4, so the "2" sits at index 6 of the changed text; 6 > 4 gives 5, and column 6 is
        // where the "2" stands in the source.
        size_t column = index;
        for (const size_t at : inserted)
            if (index > at)
                --column;
        const StatementInfo& info = statements[size_t(statement)];
        if (!macroName.empty())
            text += " (in macro " + macroName + ")";
        errors.push_back({info.Line, int(column) + 1, std::move(text), source.Files[size_t(info.File)], echo});
    }
}

// An error of a statement other than the current one (an unclosed .if), reported at its start.
void SourceAssembler::StatementError(int at, std::string text)
{
    // Does not look at lineFailed, which belongs to whichever statement came last.
    if (++errorCount > MaxKeptErrors)
        return;
    const StatementInfo& info = statements[size_t(at)];
    errors.push_back({info.Line, 1, std::move(text), source.Files[size_t(info.File)], ""});
}

// "line 12" for a line of the file being assembled, "line 12 of font.s" for one of another file.
std::string SourceAssembler::LineText(int number) const
{
    const StatementInfo& line = statements[size_t(number)];
    std::string text = "line " + std::to_string(line.Line);
    if (line.File != statements[size_t(statement)].File)
        text += " of " + source.Files[size_t(line.File)];
    return text;
}

// Every byte of the image goes through here. The first pass moves the location and lowers base;
// the second stores the byte, and its ROM check needs the base that the first pass has settled for
// the whole source.
void SourceAssembler::EmitByte(uint8_t b)
{
    // Tested before the location moves, so memory and writtenBy are not indexed past their end and
    // the location stays at AddressSpace.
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
    // An image that starts at or above RomImageEnd is not held to this limit. The flag keeps each
    // later byte of a long image from raising the same error.
    if (base < RomImageEnd && a >= RomImageEnd && !romOverflowReported) {
        romOverflowReported = true;
        Error(statementIndex, "the image starts in the ROM at " + AddressText(base) +
                                  " and passes its end at " + AddressText(RomImageEnd) +
                                  " (a ROM image holds at most 8192 bytes)");
    }
    if (writtenBy[a] != 0 && !lineOverlapReported) {
        lineOverlapReported = true;
        Error(statementIndex, "this overwrites " + AddressText(a) + ", already written on " +
                                  LineText(writtenBy[a] - 1));
    }
    // The byte is stored even after an overlap was reported, so a third writer of the address is
    // told about the second.
    writtenBy[a] = statement + 1;
    memory[a] = b;
    // Sections may come in any order, so the end only ever moves up.
    if (a + 1 > end)
        end = a + 1;
}

// A word or an instruction at an odd address (after an odd count of bytes) is one error, and the
// statement then goes on from the next even address, so that the lines after it do not fail too.
bool SourceAssembler::AlignForWord(size_t index, const char* what)
{
    // Works in both passes, so that they agree on the addresses after it: at 5 the line fails and
    // goes on from 6.
    if (!(location & 1))
        return true;
    Error(index, std::string(what) + " cannot start at the odd address " + AddressText(location) +
                     ": the bytes above it have an odd count (.even aligns)");
    ++location;
    if (listing)
        listing->Address = uint16_t(location);
    return false;
}

void SourceAssembler::EmitWord(uint16_t w)
{
    // Low byte first, as the PDP-11 stores words: 0x1234 gives 0x34 and then 0x12. Each byte makes
    // its own checks for overlap and the end of memory.
    EmitByte(uint8_t(w));
    EmitByte(uint8_t(w >> 8));
}

// Reads one value at i and moves i past it; on failure the error has been reported and i stays
// put. The reader counts columns from 1, hence the added and subtracted ones. With early set, the
// value must not depend on names that are settled after this statement.
bool SourceAssembler::Value(std::string_view text, size_t& i, uint16_t& value, bool early)
{
    const int taken = reader.ReadValue(text, int(i) + 1, value);
    if (taken <= 0) {
        if (reader.errorColumn)
            Error(size_t(reader.errorColumn - 1), reader.errorText);
        else
            Error(i, "value expected, found " + WordAt(text, i));
        return false;
    }
    // There are two tests because the passes differ. A name defined further down is still unknown
    // in the first pass; in the second it is known, and only the statement number at which it was
    // settled gives it away.
    if (early && (reader.unknown || reader.latestLine > statement)) {
        // .org, .if and the reservations decide what follows, so they cannot wait for later names.
        Error(i, "this value must not use names defined further down");
        return false;
    }
    i += size_t(taken);
    return true;
}

// Checks that only blanks remain. Callers that change state, such as Origin and SetSourceRadix,
// call it before the change, so that a faulty line has no effect.
bool SourceAssembler::LineEnd(std::string_view text, size_t i)
{
    i = SkipBlanks(text, i);
    if (i < text.size()) {
        Error(i, "unexpected text " + WordAt(text, i) + " after the directive");
        return false;
    }
    return true;
}

// Emits the values of .word or .byte as it reads them. An empty list or a comma at the end is an
// error, since a value is expected there. Values ahead of a fault have been emitted already;
// Process puts the location right afterwards.
bool SourceAssembler::ValueList(std::string_view text, size_t i, bool bytes)
{
    // One check is enough, as each word moves the location by two.
    if (!bytes && !AlignForWord(statementIndex, "a word"))
        return false;
    for (;;) {
        const size_t start = i;
        uint16_t v = 0;
        if (!Value(text, i, v))
            return false;
        if (bytes) {
            // A byte may be given as 0 to 255 or as -128 to -1, which in 16 bits is 0xFF80 to
            // 0xFFFF: -1 is 0xFFFF and emits 0xFF, while 0x100 and -129 (0xFF7F) are refused. The
            // test waits for the final pass because names may still lack their values before it.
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
            Error(i, "',' or the end of the line expected, found " + WordAt(text, i));
            return false;
        }
        i = SkipBlanks(text, i + 1);
    }
}

// "text" with the escapes \" \\ \n \0 and \xHH (two hexadecimal digits); every other byte of the
// source stands for itself, so a file saved in code page 1251 gives the device's own letters.
bool SourceAssembler::Strings(std::string_view text, size_t i, bool terminate)
{
    // The text decides where the line ends, but the characters of the strings come from the line
    // as written, at the same index. This holds only while both have the same columns, which is
    // why Labels puts spaces in place of what it removes.
    const std::string_view bytes = raw;
    for (;;) {
        if (i >= text.size() || text[i] != '"') {
            Error(i, "a string in double quotes expected, found " + WordAt(text, i));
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
            // At the end of the line the '\0' matches none of the escapes, so a lone backslash
            // there is reported as an unknown one.
            const char e = i + 1 < text.size() ? bytes[i + 1] : '\0';
            if (e == '"' || e == '\\') {
                EmitByte(uint8_t(e));
                i += 2;
            } else if (e == 'n') {
                EmitByte(0x0A);
                i += 2;
            } else if (e == '0') {
                // Takes a single digit: "\012" gives a zero byte and then the characters "1" and
                // "2".
                EmitByte(0x00);
                i += 2;
            } else if (e == 'x' && i + 3 < text.size() && DigitValue(bytes[i + 2]) < 16 &&
                       DigitValue(bytes[i + 3]) < 16) {
                // Both digits must be there: "\x41" gives 4 * 16 + 1 = 65.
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
            Error(i, "',' or the end of the line expected, found " + WordAt(text, i));
            return false;
        }
        i = SkipBlanks(text, i + 1);
    }
    // One zero ends the whole list, not each string: .asciz "a", "b" emits 61 62 00 in
    // hexadecimal.
    if (terminate)
        EmitByte(0);
    return true;
}

// Moves the location and starts a new section there. Going back to a lower address is allowed;
// writing over earlier bytes is what EmitByte reports.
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

// Moves the location by count units without writing, so .blkw 3 adds 6. The space is not marked in
// writtenBy, shows as zeros when it lies inside the image, and is left out when nothing is written
// after it.
bool SourceAssembler::Reserve(std::string_view text, size_t i, uint32_t unit)
{
    const size_t start = i;
    uint16_t count = 0;
    if (!Value(text, i, count, true) || !LineEnd(text, i))
        return false;
    if (unit == 2 && !AlignForWord(start, "words"))
        return false;
    // Reaching AddressSpace exactly is allowed. The sum cannot wrap in 32 bits: the largest is
    // 0x10000 + 0xFFFF * 2.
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
    // The reader keeps its own copy of the radix for the values it reads, so the two must change
    // together.
    radix = value;
    reader.radix = value;
    return true;
}

// Finds the directive by its name in lower case and hands the rest of the line to its handler.
// Conditionals do not come this far, as Process takes them earlier, and neither does the .endm of
// a macro being read, so one seen here has no .macro.
void SourceAssembler::Directive(std::string_view text, size_t i)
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
        if (const auto fault = source.IncludeFaults.find(size_t(lineIndex));
            lineIndex >= 0 && fault != source.IncludeFaults.end())
            Error(size_t(fault->second.Column - 1), fault->second.Text);
        return;
    }
    // The excepted directives stand at no address, so they do not ask for one in the listing.
    if (listing && name != ".radix" && name != ".equ" && name != ".macro")
        listing->HasAddress = true;
    if (listing && (name == ".word" || name == ".byte" || name == ".ascii" || name == ".asciz"))
        listing->Words = name == ".word";
    // The handlers report their own faults, so their results are not needed here. The .even
    // directive moves the location on by one from an odd address, emits nothing, and does not move
    // when text follows it.
    if (name == ".org")
        Origin(text, args);
    else if (name == ".word")
        ValueList(text, args, false);
    else if (name == ".byte")
        ValueList(text, args, true);
    else if (name == ".ascii" || name == ".asciz")
        Strings(text, args, name == ".asciz");
    else if (name == ".even")
        location += (LineEnd(text, args) && (location & 1)) ? 1 : 0;
    else if (name == ".blkb")
        Reserve(text, args, 1);
    else if (name == ".blkw")
        Reserve(text, args, 2);
    else if (name == ".radix")
        SetSourceRadix(text, args);
    else if (name == ".equ")
        Equate(text, args);
    else if (name == ".macro")
        DefineMacro(text, args);
    else if (name == ".endm")
        Error(i, ".endm without .macro");
    else
        Error(i, "unknown directive " + name);
}

// The first pass creates the symbol and the first definition stays; a second one is noted by
// statement and column for the next pass to report. In the second pass labels keep their values,
// while a constant is computed again, as it may use names defined below it. The lookups there rely
// on both passes meeting the same definitions.
void SourceAssembler::DefineName(std::string_view name, size_t index, uint16_t value, bool constant, bool known,
                                 int settled)
{
    // The key of a local label carries its scope after '@', which a message should not show.
    const std::string shown(name.substr(0, name.find('@')));
    if (pass == 1) {
        const StatementInfo& info = statements[size_t(statement)];
        const auto [it, added] = symbols.try_emplace(
            std::string(name), SourceSymbol{value, statement, settled, known, constant, info.File, info.Line});
        if (!added)
            duplicates.emplace(statement, index);
    } else if (duplicates.contains({statement, index})) {
        Error(index, std::string(constant ? "the constant " : "the label ") + shown + " is already defined on " +
                         LineText(symbols.find(name)->second.Line));
    } else if (constant) {
        SourceSymbol& symbol = symbols.find(name)->second;
        symbol.Value = value;
        symbol.Known = true;
    }
}

// A label gets the current location. One at 0x10000 is refused because the value would become 0 in
// 16 bits.
void SourceAssembler::DefineLabel(std::string_view name, size_t index)
{
    if (name == ".") {
        Error(index, ". is the location counter and cannot be a label");
    } else if (IsRegisterName(name)) {
        Error(index, std::string(name) + " is a register name and cannot be a label");
    } else if (location >= AddressSpace) {
        Error(index, "the label " + std::string(name) + " lies past the end of the address space");
    } else if (name.find('$') != std::string_view::npos) {
        // The scope is part of the key, so "1$" after the label a and "1$" after the label b are
        // two different names.
        DefineName(LocalLabelKey(name, scope), index, uint16_t(location), false, true, statement);
    } else {
        DefineName(name, index, uint16_t(location), false, true, statement);
        scope = ++nextScope; // an ordinary label ends the local labels' scope
    }
}

// Every "name:" and "N$:" at the start; their text becomes spaces so that columns stay.
size_t SourceAssembler::Labels(std::string& text, size_t i)
{
    for (;;) {
        size_t stop = 0;
        if (const size_t length = LocalLabelLength(text, i))
            stop = i + length;
        else if (i < text.size() && IsNameChar(text[i]))
            stop = NameEnd(text, i);
        // The ':' must follow the name directly. Otherwise the name is the start of the statement
        // itself, and i is returned still pointing at it.
        if (stop == 0 || stop >= text.size() || text[stop] != ':')
            break;
        const std::string_view name = std::string_view(text).substr(i, stop - i);
        if (name[0] >= '0' && name[0] <= '9' && name.back() != '$')
            Error(i, "a label must start with a letter, '_' or '.' (a local label is digits and '$')");
        else
            DefineLabel(name, i);
        if (listing)
            listing->HasAddress = true;
        // Must come after DefineLabel, because name is a view into this same text.
        for (size_t k = i; k <= stop; ++k)
            text[k] = ' ';
        i = SkipBlanks(text, stop + 1);
    }
    return i;
}

// Turns ".equ NAME, value" into "NAME= value" and lets Constant do the work. One character
// replaces the comma, so the columns of later errors still match the source.
void SourceAssembler::Equate(std::string_view text, size_t i)
{
    const size_t stop = NameEnd(text, i);
    if (stop == i || !IsNameStart(text[i])) {
        Error(i, "a name expected after .equ, found " + WordAt(text, i));
        return;
    }
    size_t j = SkipBlanks(text, stop);
    if (j >= text.size() || text[j] != ',') {
        Error(j, "',' expected after the name, found " + WordAt(text, j));
        return;
    }
    std::string line(text.substr(0, j));
    line += '=';
    line += text.substr(j + 1);
    Constant(line, i);
}

// NAME = value; false when the statement is none.
bool SourceAssembler::Constant(std::string_view text, size_t i)
{
    // A false result sends Process on to macros, directives and instructions. Once the '=' is seen
    // the result is true even after a fault, so that the line is not also tried as an instruction.
    if (i >= text.size() || !IsNameStart(text[i]))
        return false;
    const size_t stop = NameEnd(text, i);
    size_t j = SkipBlanks(text, stop);
    if (j >= text.size() || text[j] != '=')
        return false;
    const std::string_view name = text.substr(i, stop - i);
    // A label on the same line may have asked for an address; the constant's line is listed
    // without one.
    if (listing)
        listing->HasAddress = false;
    if (name == "." || IsRegisterName(name)) {
        Error(i, std::string(name) + " cannot be given a value");
        return true;
    }
    j = SkipBlanks(text, j + 1);
    uint16_t value = 0;
    if (!Value(text, j, value) || !LineEnd(text, j))
        return true;
    const bool known = !reader.unknown;
    // The settled number is the latest statement the value depends on, and at least this one. A
    // constant the first pass could not work out gets INT_MAX, so .org, .if and the reservations
    // refuse it even below its definition.
    DefineName(name, i, value, true, known, known ? std::max(statement, reader.latestLine) : INT_MAX);
    return true;
}

void SourceAssembler::DefineMacro(std::string_view text, size_t i)
{
    const size_t stop = NameEnd(text, i);
    const std::string name(text.substr(i, stop - i));
    // Set before any check, so that each early return leaves a place for the body to go. Without
    // it the lines up to .endm would be assembled as ordinary statements.
    discarded.Body.clear();
    defining = &discarded; // a faulty .macro still has a body up to its .endm
    definingName = name;
    definingNest = 0;
    if (name.empty() || !IsNameStart(name[0])) {
        Error(i, "a macro name expected after .macro, found " + WordAt(text, i));
        return;
    }
    std::vector<std::string> params = SplitArguments(text.substr(stop));
    for (const std::string& param : params) {
        if (param.empty() || NameEnd(param, 0) != param.size() || !IsNameStart(param[0])) {
            Error(stop, "the parameters of a macro are names separated by commas");
            return;
        }
    }
    // Process tries macros before directives and instructions, so a macro of such a name would win
    // over them.
    if (MnemonicNamed(name) || name[0] == '.') {
        Error(i, "the macro " + name + " would hide an instruction or directive of that name");
        return;
    }
    const auto [it, added] = macros.try_emplace(name, SourceMacro{std::move(params), {}, statement});
    if (!added)
        Error(i, "the macro " + name + " is already defined on " + LineText(it->second.Statement));
    defining = &it->second;
    definingName = name;
    definingNest = 0;
    // A macro defined twice is an error, but its new body still has to be read up to .endm;
    // clearing keeps it from being added to the first one.
    if (!added)
        defining->Body.clear();
}

// While a macro's body is read: every line is kept, up to its own .endm.
bool SourceAssembler::Collect(const std::string& text, int file, int line)
{
    // Process calls this first for every line, so conditionals and labels inside a body are stored
    // and not acted on.
    if (!defining)
        return false;
    const size_t i = SkipBlanks(text, 0);
    const std::string word = Lower(std::string_view(text).substr(i, NameEnd(text, i + 1) - i));
    if (word == ".macro") {
        // A .macro inside the body raises the count and its .endm lowers it again; the .endm that
        // finds the count at 0 closes the macro being read.
        ++definingNest;
    } else if (word == ".endm" && definingNest-- == 0) {
        defining = nullptr;
        LineEnd(text, NameEnd(text, i + 1));
        return true;
    }
    // Keeps the line as written, since the arguments are put in later and the result goes through
    // Process as a fresh line.
    defining->Body.push_back({std::string(raw), file, line});
    return true;
}

// Expands the macro named at i by sending each line of its body through Process. False means that
// the statement is no call; a call with a fault returns true, because its error is already
// reported.
bool SourceAssembler::MacroCall(const std::string& text, size_t i)
{
    const size_t stop = NameEnd(text, i);
    const auto it = macros.find(std::string_view(text).substr(i, stop - i));
    if (it == macros.end() || (stop < text.size() && text[stop] != ' '))
        return false;
    const std::string name = it->first;
    // Stops a macro that calls itself without end before the recursion uses up the stack.
    if (depth >= MaxMacroDepth) {
        Error(i, "macros nested deeper than " + std::to_string(MaxMacroDepth) + ": does " + name + " call itself?");
        return true;
    }
    const std::vector<std::string> args = SplitArguments(std::string_view(text).substr(stop));
    // Only too many arguments are refused; a call may give fewer than the macro has parameters.
    if (args.size() > it->second.Params.size()) {
        Error(stop, "the macro " + name + " takes " + std::to_string(it->second.Params.size()) + " arguments, not " +
                        std::to_string(args.size()));
        return true;
    }
    // A copy, not a reference: Process adds to statements, which may move its elements. In a
    // nested call this already holds the line of the outermost call, so that is the line messages
    // name.
    const StatementInfo call = statements[size_t(statement)];
    const std::vector<MacroLine> body = it->second.Body; // the body may define macros meanwhile
    const std::vector<std::string> params = it->second.Params;
    const int outerScope = scope;
    const std::string outerMacro = macroName;
    scope = ++nextScope; // the local labels of each expansion are its own
    ++depth;
    for (const MacroLine& line : body) {
        macroName = name;
        const std::string expanded = SubstituteArguments(line.Text, params, args);
        Process(expanded, call.File, call.Line, true, -1);
    }
    --depth;
    // An ordinary label in the body may have changed the scope; putting it back lets the caller's
    // local labels go on across the call.
    scope = outerScope;
    macroName = outerMacro;
    return true;
}

// Assembles one instruction and emits its words. AssembleText does the encoding and asks the
// reader for the operands' values; most of the rest turns a failure into a message at the right
// column.
void SourceAssembler::Instruction(const std::string& text, size_t i)
{
    statementIndex = i;
    if (listing)
        listing->HasAddress = true;
    AlignForWord(i, "an instruction");
    // A misaligned instruction is still assembled, so that the first pass counts its words and the
    // lines after it get sensible addresses. Error drops further messages for the line.
    const bool misaligned = lineFailed;
    const size_t stop = NameEnd(text, i);
    const MnemonicRow* row = MnemonicNamed(std::string_view(text).substr(i, stop - i));
    if (!row && !misaligned) {
        Error(i, "unknown mnemonic " + WordAt(text, i));
        return;
    }
    inserted.clear();
    const std::string grouped = GroupedOperands(text, SkipBlanks(text, stop), inserted);
    // Cleared so that the test below can tell a fault the reader found in a value from one the
    // line assembler found itself.
    reader.errorColumn = 0;
    // Process set this before the alignment, which may have moved the location by one.
    reader.dot = uint16_t(location);
    const AssembledLine line = AssembleText(grouped, uint16_t(location), &reader);
    if (line.Error != AsmError::None) {
        const size_t at = size_t(line.Pos - 1);
        if (reader.errorColumn) {
            Error(size_t(reader.errorColumn - 1), reader.errorText);
        } else if (line.Error == AsmError::OutOfRange && row && (row->Kind == KindBranch || row->Kind == KindSob)) {
            // The line assembler says only that the target is out of range, so the target is read
            // again to tell how far off it is. For sob it is the second operand, after the comma.
            size_t operand = SkipBlanks(grouped, stop);
            if (row->Kind == KindSob)
                operand = SkipBlanks(grouped, grouped.find(',', operand) + 1);
            uint16_t target = 0;
            reader.ReadValue(grouped, int(operand) + 1, target);
            // Counted from the address after the one-word instruction: at 0x1000 with the target
            // 0x1200 it is 0x1FE, or 510, which is more than 254. The cast to int16_t makes
            // backward distances negative.
            const int distance = int16_t(uint16_t(target - location - 2));
            if (row->Kind == KindBranch)
                Error(operand, "the branch target is " + std::to_string(distance) +
                                   " bytes away (decimal); a branch reaches -256 to +254: use jmp");
            else
                Error(operand, "the sob target is " + std::to_string(distance) +
                                   " bytes away (decimal); sob reaches back 0 to 126 bytes: use dec and a branch");
        } else if (line.Error == AsmError::OutOfRange) {
            Error(at, std::string(AsmErrorText(line.Error)) + ": " + WordAt(grouped, at));
        } else {
            Error(at, std::string(AsmErrorText(line.Error)) + ", found " + WordAt(grouped, at));
        }
        return;
    }
    if (listing)
        listing->Words = true;
    // Recorded before the words are emitted, while the location is still the instruction's own
    // address.
    if (pass == 2 && !misaligned) {
        const StatementInfo& info = statements[size_t(statement)];
        lineAddresses.push_back({uint16_t(location), source.Files[size_t(info.File)], info.Line});
    }
    for (int k = 0; k < line.WordCount; ++k)
        EmitWord(line.Words[k]);
}

// .if, .ifdef, .ifndef, .else and .endif, also where the text does not assemble.
bool SourceAssembler::ConditionalDirective(const std::string& text)
{
    // The directive must come first on its line; Process asks here before it looks for labels.
    const size_t i = SkipBlanks(text, 0);
    if (i >= text.size() || text[i] != '.')
        return false;
    const size_t stop = NameEnd(text, i + 1);
    const std::string name = Lower(std::string_view(text).substr(i, stop - i));
    if (name != ".if" && name != ".ifdef" && name != ".ifndef" && name != ".else" && name != ".endif")
        return false;
    statementIndex = i;
    // Tells whether the text around the directive assembles, as the new .if is not on the stack
    // yet.
    const bool active = conditionals.empty() || conditionals.back().Active;
    size_t args = SkipBlanks(text, stop);
    if (name == ".else" || name == ".endif") {
        if (conditionals.empty()) {
            Error(i, name + " without .if");
        } else if (name == ".endif") {
            // Closed before the rest of the line is checked, so that stray text after .endif does
            // not leave the .if open.
            conditionals.pop_back();
        } else if (conditionals.back().ElseSeen) {
            Error(i, ".else twice for one .if");
        } else {
            Conditional& c = conditionals.back();
            c.ElseSeen = true;
            // Turns the branch around only where the surrounding text assembles; in skipped text
            // both branches stay off.
            c.Active = c.ParentActive && !c.Active;
        }
        LineEnd(text, args);
        return true;
    }
    bool decision = false;
    // In skipped text the condition is not evaluated, so unknown names there cause no error.
    if (active) {
        if (name == ".if") {
            uint16_t v = 0;
            decision = Value(text, args, v, true) && LineEnd(text, args) && v != 0;
        } else {
            const size_t nameEnd = NameEnd(text, args);
            const std::string_view symbol = std::string_view(text).substr(args, nameEnd - args);
            const auto it = symbols.find(symbol);
            // The second pass starts with every name of the first in symbols, so the statement
            // number must show that the name was defined above. The macros are cleared for each
            // pass and need no such test.
            const bool defined = (it != symbols.end() && it->second.Line < statement) || macros.contains(symbol);
            if (symbol.empty())
                Error(args, "a name expected after " + name + ", found " + WordAt(text, args));
            else
                LineEnd(text, nameEnd);
            decision = name == ".ifdef" ? defined : !defined;
        }
        // The second pass takes the first pass's way, so that both see the same statements.
        if (pass == 1)
            decisions.push_back(decision);
        else if (decisionIndex < decisions.size())
            decision = decisions[decisionIndex];
        ++decisionIndex;
    }
    // Pushed after a faulty condition and in skipped text too, so that each .endif finds its own
    // .if.
    conditionals.push_back({active && decision, active, false, statement});
    return true;
}

// Assembles one line, from the source or from an expansion. Statements are numbered in the order
// they come here, and the second pass uses these numbers to find what the first one stored, so
// both must call this for the same lines in the same order.
void SourceAssembler::Process(std::string_view text, int file, int line, bool expansion, int index)
{
    // The own number is kept in self, since the lines of a macro call change statement.
    const int self = statement = nextStatement++;
    if (pass == 1 || size_t(self) >= statements.size()) {
        statements.push_back({file, line, expansion});
        firstPassEnd.push_back(0);
    }
    raw = text;
    lineIndex = index;
    lineFailed = false;
    lineOverlapReported = false;
    statementIndex = 0;
    inserted.clear();
    echo.assign(text);
    // One space for each tab keeps the echoed line in step with the column given beside it.
    std::replace(echo.begin(), echo.end(), '\t', ' ');
    if (withListing && pass == 2) {
        listed.push_back({uint16_t(location), radix, {}, false, false, std::string(text), file, line, expansion});
        listing = &listed.back();
    }
    std::string stmt = SourceStatementText(text);
    // The order matters: a body being collected keeps its conditionals as text, and conditionals
    // are handled in skipped text too, or the .else or .endif that ends the skipping would be
    // missed. Lines that stop here have not moved the location.
    if (Collect(stmt, file, line) || ConditionalDirective(stmt) || !(conditionals.empty() || conditionals.back().Active))
        return;
    size_t i = Labels(stmt, SkipBlanks(stmt, 0));
    // Read after Labels, because an ordinary label on this line starts a new scope that its own
    // operands belong to.
    reader.scope = scope;
    reader.dot = uint16_t(location); // "." is where the statement starts, in every operand
    if (i < stmt.size() && !Constant(stmt, i)) {
        // Returns at once, as the lines of the expansion have replaced statement, lineFailed and
        // listing; each of them has already set its own location.
        if (MacroCall(stmt, i)) {
            if (pass == 1)
                firstPassEnd[size_t(self)] = location;
            return;
        }
        if (stmt[i] == '.')
            Directive(stmt, i);
        else
            Instruction(stmt, i);
    }
    // Set again after the statement, so that a .radix line is listed with the radix it brings in.
    if (listing)
        listing->Radix = radix;
    // If .word uses an undefined name, the second pass emits nothing for it, but the first moved
    // on by two; taking over that location keeps the following labels at their addresses.
    if (pass == 1)
        firstPassEnd[size_t(self)] = location;
    else if (lineFailed)
        location = firstPassEnd[size_t(self)];
}

// Resets what a pass builds up by itself, including the macros and the radix. The symbols,
// duplicates, decisions, statements and base are left alone, as the second pass needs them from
// the first.
void SourceAssembler::RunPass(int number)
{
    pass = number;
    radix = DefaultSourceRadix;
    reader.radix = radix;
    reader.final = number == 2;
    location = 0;
    sectionStart = 0;
    scope = nextScope = 0;
    nextStatement = 0;
    depth = 0;
    macroName.clear();
    macros.clear();
    conditionals.clear();
    defining = nullptr;
    decisionIndex = 0;
    for (size_t n = 0; n < lines.size(); ++n)
        Process(source.Raw(lines[n]), lines[n].File, lines[n].Line, false, int(n));
    listing = nullptr;
    if (pass == 2) {
        // Reported after the last line and in the second pass only, as Error does, so that an
        // unclosed block counts once.
        if (defining)
            StatementError(defining->Statement, ".macro " + definingName + " has no .endm");
        for (const Conditional& c : conditionals)
            StatementError(c.Statement, "this .if has no .endif");
    }
}

SourceImage SourceAssembler::Run(bool listingWanted)
{
    // A first look learns every name the source defines, so that a name which reads as a number
    // ("beef") is the same thing before its definition as after it, in both passes.
    RunPass(1);
    for (const auto& [name, symbol] : symbols)
        names.insert(name);
    // From here on the reader can tell names from numbers. What the first look stored is thrown
    // away, because it may have read such a name as a number and so gone a different way at an
    // .if.
    reader.names = &names;
    symbols.clear();
    duplicates.clear();
    decisions.clear();
    statements.clear();
    firstPassEnd.clear();
    base = AddressSpace;
    RunPass(1);
    withListing = listingWanted;
    RunPass(2);
    SourceImage result;
    result.Errors = std::move(errors);
    result.ErrorCount = errorCount;
    result.Files = source.Files;
    result.Radix = radix;
    result.Lines = std::move(lineAddresses);
    // Bit a stands for address a: a source that writes only the bytes 0 and 1 gives 3.
    for (uint32_t a = 0; a < 4; ++a)
        if (writtenBy[a] != 0)
            result.ResetVectorWritten |= uint8_t(1u << a);
    std::vector<std::pair<int, SymbolEntry>> byLine;
    std::vector<ListedSymbol> table;
    for (const auto& [name, symbol] : symbols) {
        if (name.find('@') != std::string::npos)
            continue; // local labels
        if (!symbol.Constant)
            byLine.push_back({symbol.Line, SymbolEntry{symbol.Value, name}});
        const std::string& file = source.Files[size_t(symbol.File)];
        table.push_back({name, symbol.Value, symbol.Constant,
                         (file.empty() ? "line " : file + ':') + std::to_string(symbol.SourceLine)});
    }
    // Labels come out in the order of the source, and those of one statement stay in the order of
    // their names.
    std::stable_sort(byLine.begin(), byLine.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [line, entry] : byLine)
        result.Labels.push_back(std::move(entry));
    // An end of 0 means that nothing was written, and then Base and Bytes keep their defaults.
    // Otherwise the image runs from base up to, but not including, end, with zeros in the gaps
    // between sections.
    if (end > 0) {
        result.Base = uint16_t(base);
        result.Bytes.assign(memory.begin() + base, memory.begin() + end);
    }
    if (withListing && result.Errors.empty())
        result.Listing = ListingText(listed, source.Files, table, radix);
    return result;
}

} // namespace

// For source without a file of its own: the empty path makes messages and the symbol table give
// line numbers alone.
SourceImage AssembleSource(std::string_view source, bool withListing)
{
    return AssembleSourceFile(source, "", withListing, ReadSourceFile);
}

SourceImage AssembleSourceFile(std::string_view source, const std::string& path, bool withListing,
                               const SourceFileReader& read)
{
    return SourceAssembler(ExpandSource(source, path, read)).Run(withListing);
}

// Assembles a single instruction with no symbols defined. The text goes straight to AssembleText
// without GroupedOperands, so a "(" at the start of an operand gets no "+" here. On failure words
// is left as it was.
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
    // The padding blanks of NumberToText are cut off and zeros put in up to minDigits: 9 in radix
    // 16 with two digits is "09". A longer number is not shortened.
    std::string text = NumberToText(value, radix, ' ');
    text.erase(0, text.find_first_not_of(' '));
    if (int(text.size()) < minDigits)
        text.insert(0, size_t(minDigits) - text.size(), '0');
    return text;
}
