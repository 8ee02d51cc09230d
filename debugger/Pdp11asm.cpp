// The line assembler: one line of the disassembler's own syntax back into words.
#include "Pdp11dis.h"

#include "Numbers.h"
#include "core/Bus.h"

const char* AsmErrorText(AsmError error)
{
    switch (error) {
    case AsmError::None: return "no error";
    case AsmError::UnknownMnemonic: return "unknown mnemonic";
    case AsmError::NotAssemblable: return "reserved instruction cannot be assembled";
    case AsmError::SpaceExpected: return "space expected after the mnemonic";
    case AsmError::OperandExpected: return "operand expected";
    case AsmError::RegisterExpected: return "register expected";
    case AsmError::NumberExpected: return "number expected";
    case AsmError::CommaExpected: return "comma expected";
    case AsmError::OpenParenExpected: return "'(' expected";
    case AsmError::CloseParenExpected: return "')' expected";
    case AsmError::OutOfRange: return "value out of range";
    case AsmError::TrailingText: return "unexpected text after the instruction";
    }
    return "error";
}

// ---- Scanner

namespace {

char LowerCase(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

// A 1-based position in a line and the scanner operations at it.
struct LineScanner {
    std::string_view line;
    // Runs from 1 to one past the last character, which is the line end.
    int pos = 1;

    bool AtLineEnd() const { return pos > int(line.size()); }
    // The line end reads as NUL, which no syntax character equals, so callers may compare without
    // testing for the end first.
    char CurrentChar() const { return AtLineEnd() ? '\0' : line[size_t(pos - 1)]; }

    bool SkipSpaces()
    {
        const int start = pos;
        while (!AtLineEnd() && CurrentChar() == ' ')
            ++pos;
        return pos != start;
    }

    bool AcceptChar(char c)
    {
        if (AtLineEnd() || CurrentChar() != c)
            return false;
        ++pos;
        return true;
    }

    bool AcceptComma()
    {
        // Spaces are skipped on both sides, and the position moves past them even when no comma is
        // found.
        SkipSpaces();
        const bool found = AcceptChar(',');
        SkipSpaces();
        return found;
    }

    // Only the line's side is folded to lower case, so name must be given in lower case. The
    // position moves only on a full match.
    bool MatchText(std::string_view name)
    {
        const size_t start = size_t(pos - 1);
        if (pos < 1 || start + name.size() > line.size())
            return false;
        for (size_t i = 0; i < name.size(); ++i)
            if (LowerCase(line[start + i]) != name[i])
                return false;
        pos += int(name.size());
        return true;
    }

    // The first row that matches the text as a prefix wins, so a name that begins another must
    // stand after it in the table.
    const MnemonicRow* FindName(std::span<const MnemonicRow> table)
    {
        for (const MnemonicRow& row : table)
            if (MatchText(row.Name))
                return &row;
        return nullptr;
    }

    // Digits of Radix into value; returns how many.
    int ParseNumber(uint16_t& value)
    {
        value = 0;
        int digits = 0;
        // Only the low 16 bits are kept while every digit counts: 12345 in radix 16 gives 2345 and
        // returns 5. A return of 0 means that there was no number.
        for (int d; !AtLineEnd() && (d = DigitValue(CurrentChar())) < Radix; ++pos, ++digits)
            value = uint16_t(value * Radix + d);
        return digits;
    }
};

// The scanner operations of the header work on AsmLine at AsmPos.
template <class Operation>
auto OnAsmLine(Operation operation)
{
    // The scanner works on a copy of the position, so AsmPos changes only when the operation has
    // finished.
    LineScanner scanner{AsmLine, AsmPos};
    const auto result = operation(scanner);
    AsmPos = scanner.pos;
    return result;
}

} // namespace

// clang-format off
bool SkipSpaces() { return OnAsmLine([](LineScanner& s) { return s.SkipSpaces(); }); }
bool AcceptChar(char c) { return OnAsmLine([c](LineScanner& s) { return s.AcceptChar(c); }); }
bool AcceptComma() { return OnAsmLine([](LineScanner& s) { return s.AcceptComma(); }); }
bool MatchText(std::string_view name) { return OnAsmLine([name](LineScanner& s) { return s.MatchText(name); }); }
// clang-format on
const MnemonicRow* FindName(std::span<const MnemonicRow> table)
{
    return OnAsmLine([table](LineScanner& s) { return s.FindName(table); });
}

int ParseNumber()
{
    uint16_t value = 0;
    const int digits = OnAsmLine([&value](LineScanner& s) { return s.ParseNumber(value); });
    // The value goes into the slot after the counted words without raising AsmWordCount; with
    // three words already there it is dropped.
    if (AsmWordCount < 3)
        AsmWords[AsmWordCount] = value;
    return digits;
}

// ---- Parser

namespace {

// One parse of a line. Every failing step records why and leaves the position where it stopped.
class LineParser {
public:
    LineParser(std::string_view line, uint16_t address, const AsmValueReader* reader, AssembledLine& out)
        : reader(reader), address(address), out(out), scan{line, 1}
    {
    }

    AsmError Assemble();
    int Position() const { return scan.pos; }

private:
    // Null means plain digits in Radix, with ranges checked.
    const AsmValueReader* reader;
    const uint16_t address;
    AssembledLine& out;
    LineScanner scan;
    AsmError error = AsmError::None;

    // Returns false so that a failing step can record its reason and give up in one expression.
    bool Fail(AsmError why)
    {
        error = why;
        return false;
    }
    // A reader may switch the checks off; values too large for their field are then cut to its
    // bits instead of refused.
    bool CheckRanges() const { return !reader || reader->CheckRanges(); }
    // There is no bound check: the opcode and at most one extra word for each of two operands make
    // three words.
    void AppendWord(uint16_t w) { out.Words[out.WordCount++] = w; }
    bool SkipSpaces() { return scan.SkipSpaces(); }
    bool AcceptChar(char c) { return scan.AcceptChar(c); }
    bool AcceptComma() { return scan.AcceptComma(); }
    char CurrentChar() const { return scan.CurrentChar(); }
    bool AtLineEnd() const { return scan.AtLineEnd(); }

    bool ReadNumber(uint16_t& value);
    bool ReadRegister(uint16_t& reg);
    bool ParseRegister(uint16_t& reg);
    bool ParseComma();
    bool ParseOperand(uint16_t& field);
    bool ParseOperands(const MnemonicRow& row);
    bool ParseBounded(uint16_t limit);
};

bool LineParser::ReadNumber(uint16_t& value)
{
    if (!reader)
        return scan.ParseNumber(value) != 0;
    // The reader returns how many characters it took; zero or less is a failure and leaves the
    // position where it was.
    const int taken = reader->ReadValue(scan.line, scan.pos, value);
    if (taken <= 0)
        return false;
    scan.pos += taken;
    return true;
}

bool IsNameChar(char c)
{
    c = LowerCase(c);
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '.';
}

// A register name, or false without moving. With a reader a name must stand alone, so that
// names of the source that begin like a register ("sp_top", "r1count") stay names.
bool LineParser::ReadRegister(uint16_t& reg)
{
    const int start = scan.pos;
    const MnemonicRow* row = scan.FindName(RegisterTable);
    if (!row)
        return false;
    if (reader && IsNameChar(CurrentChar())) {
        scan.pos = start;
        return false;
    }
    reg = row->Value;
    return true;
}

bool LineParser::ParseRegister(uint16_t& reg)
{
    return ReadRegister(reg) || Fail(AsmError::RegisterExpected);
}

bool LineParser::ParseComma() { return AcceptComma() || Fail(AsmError::CommaExpected); }

// Yields the six-bit operand field, mode in the upper three bits and register in the lower three,
// and appends the operand's extra word if it has one. The @ sets the deferred bit, 8. Register
// names are tried before numbers, so that with a reader a bare register is never taken for a
// value.
bool LineParser::ParseOperand(uint16_t& field)
{
    const uint16_t deferred = AcceptChar('@') ? 8 : 0;
    uint16_t reg = 0;
    uint16_t n = 0;
    if (ReadRegister(reg)) {
        field = deferred | reg;
        return true;
    }
    if (AcceptChar('#')) {
        if (!ReadNumber(n))
            return Fail(AsmError::NumberExpected);
        // An immediate is autoincrement through the PC, mode 2 with register 7. With @ it becomes
        // 1F, the absolute form: @#2800 gives 1F and the extra word 2800.
        field = deferred | 0x17;
        AppendWord(n);
        return true;
    }
    // With a reader, a "-" that does not open "-(" may begin a value.
    const bool decrement = CurrentChar() == '-' &&
                           (!reader || (scan.pos < int(scan.line.size()) && scan.line[size_t(scan.pos)] == '('));
    if (decrement) {
        AcceptChar('-');
        if (!AcceptChar('('))
            return Fail(AsmError::OpenParenExpected);
        if (!ParseRegister(reg))
            return false;
        if (!AcceptChar(')'))
            return Fail(AsmError::CloseParenExpected);
        field = deferred | 0x20 | reg;
        return true;
    }
    if (AcceptChar('(')) {
        if (!ParseRegister(reg))
            return false;
        if (!AcceptChar(')'))
            return Fail(AsmError::CloseParenExpected);
        if (AcceptChar('+')) {
            field = deferred | 0x10 | reg;
        } else if (!deferred) {
            field = 0x08 | reg;
        } else {
            field = 0x38 | reg; // @(r) has no mode of its own: @0(r)
            AppendWord(0);
        }
        return true;
    }
    // A number followed by a register in parentheses is an index, stored as it stands; a number
    // alone is an address and is made relative to the PC.
    if (ReadNumber(n)) {
        if (AcceptChar('(')) {
            if (!ParseRegister(reg))
                return false;
            if (!AcceptChar(')'))
                return Fail(AsmError::CloseParenExpected);
            field = deferred | 0x30 | reg;
            AppendWord(n);
        } else {
            // Relative: the offset counts from the word after this extra word.
            field = deferred | 0x37;
            // WordCount says where this extra word will stand, so earlier words must already be
            // appended. At address 1000 with only the opcode written, operand 2000 is stored as
            // 2000 - 1004 = 0FFC in hex; after one more extra word the base is 1006.
            AppendWord(uint16_t(n - (address + 2 * out.WordCount + 2)));
        }
        return true;
    }
    // An empty operand is an error rather than r0: "clr " or "mov ,r1" is a slip of the user.
    return Fail(AsmError::OperandExpected);
}

// The limit doubles as the field's mask, so it must be a run of one bits from bit 0. With checks
// off, 105 hex against limit FF becomes 05.
bool LineParser::ParseBounded(uint16_t limit)
{
    uint16_t n = 0;
    if (!ReadNumber(n))
        return Fail(AsmError::NumberExpected);
    if (n > limit) {
        if (CheckRanges())
            return Fail(AsmError::OutOfRange);
        n &= limit;
    }
    out.Words[0] |= n;
    return true;
}

bool LineParser::ParseOperands(const MnemonicRow& row)
{
    // Words[0] already holds the opcode from the table, and the cases add their fields to it with
    // OR, so those bits must be clear in the row's value.
    uint16_t& word = out.Words[0];
    uint16_t a = 0;
    uint16_t b = 0;
    uint16_t n = 0;
    switch (row.Kind) {
    // Assemble refuses KindIllop before it comes here; the case only completes the switch.
    case KindIllop:
    case KindNone:
        return true;
    case KindRegister:
        if (!ParseRegister(a))
            return false;
        word |= a;
        return true;
    case KindDouble:
    case KindDoubleWord:
        // The source is parsed first because its extra word must precede the destination's. Its
        // field goes to bits 6 to 11, the destination's to bits 0 to 5.
        if (!ParseOperand(a) || !ParseComma() || !ParseOperand(b))
            return false;
        word |= uint16_t(a << 6) | b;
        return true;
    case KindSingle:
    case KindSingleWord:
        if (!ParseOperand(a))
            return false;
        word |= a;
        return true;
    case KindRegisterOperand:
        if (!ParseRegister(a) || !ParseComma() || !ParseOperand(b))
            return false;
        word |= uint16_t(a << 6) | b;
        return true;
    case KindOperandRegister:
        if (!ParseOperand(a) || !ParseComma() || !ParseRegister(b))
            return false;
        // The register is written second but encoded in the upper field: r1,r2 adds 1 and 2
        // shifted left by 6, which is 81 hex.
        word |= a | uint16_t(b << 6);
        return true;
    case KindBranch: {
        if (!ReadNumber(n))
            return Fail(AsmError::NumberExpected);
        // An odd target rounds down: the arithmetic shift floors the offset.
        const int offset = int16_t(uint16_t(n - address - 2));
        // The offset is in bytes from the next instruction, so the limits are -128 and 127 words.
        // A branch to itself has offset -2, stored as FF. With checks off the low eight bits of
        // the word offset are kept.
        if ((offset < -256 || offset > 255) && CheckRanges())
            return Fail(AsmError::OutOfRange);
        word |= uint16_t((offset >> 1) & 0xFF);
        return true;
    }
    case KindSob: {
        if (!ParseRegister(a) || !ParseComma())
            return false;
        if (!ReadNumber(n))
            return Fail(AsmError::NumberExpected);
        // An odd target rounds down as for the branches, so "sob r1,2013" at 2010 loops to 2012.
        const uint16_t back = uint16_t(address + 2 - (n & 0xFFFE));
        // The distance is unsigned, so a forward target fails the same test: from 2010 to 2014 hex
        // it is FFFE. Going back to 2000 it is 12 hex, stored as 9 words.
        if (back > 127 && CheckRanges())
            return Fail(AsmError::OutOfRange);
        word |= uint16_t(a << 6) | ((back >> 1) & 0x3F);
        return true;
    }
    case KindSpl:
        return ParseBounded(7);
    case KindMark:
        return ParseBounded(0x3F);
    case KindTrap:
        return ParseBounded(0xFF);
    case KindFlags: {
        static constexpr char letters[] = "cvzn";
        // Each letter is tried once, in this order, for bits 0 to 3: cz sets 5, while in zc the c
        // is left over and becomes trailing text.
        for (int bit = 0; bit < 4; ++bit)
            if (AcceptChar(letters[bit]))
                word |= uint16_t(1u << bit);
        return true;
    }
    case KindWord:
        if (!ReadNumber(n))
            return Fail(AsmError::NumberExpected);
        // The number replaces the table's value instead of being merged into it.
        word = n;
        return true;
    }
    return true;
}

AsmError LineParser::Assemble()
{
    out.WordCount = 0;
    SkipSpaces();
    // A blank line is no error: it succeeds with no words.
    if (AtLineEnd())
        return AsmError::None;
    const MnemonicRow* row = scan.FindName(MnemonicTable);
    if (!row)
        return AsmError::UnknownMnemonic;
    if (row->Kind == KindIllop)
        return AsmError::NotAssemblable;
    out.Words[0] = row->Value;
    // The count must include the opcode before the operands are parsed, since extra words are
    // placed after it and relative offsets are computed from it.
    out.WordCount = 1;
    // Bit 15 selects the byte form. For the other kinds the b is left unread, so one that needs
    // operands fails for want of a space.
    if ((row->Kind == KindDouble || row->Kind == KindSingle) && LowerCase(CurrentChar()) == 'b') {
        ++scan.pos;
        out.Words[0] |= 0x8000;
    }
    // Instructions without operands may end right at the mnemonic, so the missing space matters
    // only for the other kinds.
    if (!SkipSpaces() && row->Kind != KindNone)
        return AsmError::SpaceExpected;
    if (!ParseOperands(*row))
        return error;
    SkipSpaces();
    if (!AtLineEnd())
        return AsmError::TrailingText;
    return AsmError::None;
}

} // namespace

AssembledLine AssembleText(std::string_view line, uint16_t address, const AsmValueReader* reader)
{
    AssembledLine out;
    LineParser parser(line, address, reader, out);
    out.Error = parser.Assemble();
    // The position is 0 on success and otherwise the 1-based place where parsing stopped.
    out.Pos = out.Error == AsmError::None ? 0 : parser.Position();
    if (out.Error != AsmError::None)
        out.WordCount = 0; // so that no caller can store half a line
    return out;
}

// Assembles AsmLine for the address in EffectiveAddress and publishes the outcome in AsmPos,
// AsmWordCount and AsmWords. EffectiveAddress itself stays, so that StoreWord can then write from
// there.
AsmError AssembleLine(const AsmValueReader* reader)
{
    if (!reader && AsmLine.size() > size_t(AsmLineMax))
        AsmLine.resize(AsmLineMax);
    const AssembledLine line = AssembleText(AsmLine, EffectiveAddress, reader);
    AsmPos = line.Pos;
    AsmWordCount = line.WordCount;
    // All three slots are copied even after an error, so AsmWordCount alone tells how many are
    // valid.
    for (int i = 0; i < 3; ++i)
        AsmWords[i] = line.Words[i];
    return line.Error;
}

void StoreWord(uint16_t w)
{
    const uint16_t a = EffectiveAddress;
    // ReadLocation's cell at 0x100-0x107 is an I/O register or ZeroCell, never the ROM image.
    const bool ioRegister = a >= 0x0100 && a < 0x0108;
    if ((IsRomAddress(a) || IsRamAddress(a)) && !ioRegister)
        ReadLocation().SetWord(w);
    // The address advances even when nothing was stored, so that the words of an instruction keep
    // their places over successive calls; after FFFE it wraps to 0.
    EffectiveAddress = uint16_t(a + 2);
}
