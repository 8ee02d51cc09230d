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

static bool AtLineEnd() { return AsmPos > int(AsmLine.size()); }

static char CurrentChar() { return AtLineEnd() ? '\0' : AsmLine[size_t(AsmPos - 1)]; }

static char LowerCase(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

bool SkipSpaces()
{
    const int start = AsmPos;
    while (!AtLineEnd() && CurrentChar() == ' ')
        ++AsmPos;
    return AsmPos != start;
}

bool AcceptChar(char c)
{
    if (AtLineEnd() || CurrentChar() != c)
        return false;
    ++AsmPos;
    return true;
}

bool AcceptComma()
{
    SkipSpaces();
    const bool found = AcceptChar(',');
    SkipSpaces();
    return found;
}

bool MatchText(std::string_view name)
{
    const size_t start = size_t(AsmPos - 1);
    if (AsmPos < 1 || start + name.size() > AsmLine.size())
        return false;
    for (size_t i = 0; i < name.size(); ++i)
        if (LowerCase(AsmLine[start + i]) != name[i])
            return false;
    AsmPos += int(name.size());
    return true;
}

const MnemonicRow* FindName(std::span<const MnemonicRow> table)
{
    for (const MnemonicRow& row : table)
        if (MatchText(row.Name))
            return &row;
    return nullptr;
}

int ParseNumber()
{
    uint16_t value = 0;
    int digits = 0;
    for (int d; !AtLineEnd() && (d = DigitValue(CurrentChar())) < Radix; ++AsmPos, ++digits)
        value = uint16_t(value * Radix + d);
    if (AsmWordCount < 3)
        AsmWords[AsmWordCount] = value;
    return digits;
}

// ---- Parser

namespace {

// One parse of AsmLine. Every failing step records why and leaves AsmPos where it stopped.
class LineParser {
public:
    explicit LineParser(const AsmValueReader* reader) : reader(reader), address(EffectiveAddress) {}

    AsmError Assemble();

private:
    const AsmValueReader* reader;
    const uint16_t address;
    AsmError error = AsmError::None;

    bool Fail(AsmError why)
    {
        error = why;
        return false;
    }
    bool CheckRanges() const { return !reader || reader->CheckRanges(); }
    void AppendWord(uint16_t w) { AsmWords[AsmWordCount++] = w; }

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
    if (!reader) {
        if (ParseNumber() == 0)
            return false;
        value = AsmWords[AsmWordCount];
        return true;
    }
    const int taken = reader->ReadValue(AsmLine, AsmPos, value);
    if (taken <= 0)
        return false;
    AsmPos += taken;
    return true;
}

static bool IsNameChar(char c)
{
    c = LowerCase(c);
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '.';
}

// A register name, or false without moving. With a reader a name must stand alone, so that
// names of the source that begin like a register ("sp_top", "r1count") stay names.
bool LineParser::ReadRegister(uint16_t& reg)
{
    const int start = AsmPos;
    const MnemonicRow* row = FindName(RegisterTable);
    if (!row)
        return false;
    if (reader && IsNameChar(CurrentChar())) {
        AsmPos = start;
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
        field = deferred | 0x17;
        AppendWord(n);
        return true;
    }
    // With a reader, a "-" that does not open "-(" may begin a value.
    const bool decrement = CurrentChar() == '-' &&
                           (!reader || (AsmPos < int(AsmLine.size()) && AsmLine[size_t(AsmPos)] == '('));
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
            AppendWord(uint16_t(n - (address + 2 * AsmWordCount + 2)));
        }
        return true;
    }
    // An empty operand is an error rather than r0: "clr " or "mov ,r1" is a slip of the user.
    return Fail(AsmError::OperandExpected);
}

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
    AsmWords[0] |= n;
    return true;
}

bool LineParser::ParseOperands(const MnemonicRow& row)
{
    uint16_t& word = AsmWords[0];
    uint16_t a = 0;
    uint16_t b = 0;
    uint16_t n = 0;
    switch (row.Kind) {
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
        word |= a | uint16_t(b << 6);
        return true;
    case KindBranch: {
        if (!ReadNumber(n))
            return Fail(AsmError::NumberExpected);
        // An odd target rounds down: the arithmetic shift floors the offset.
        const int offset = int16_t(uint16_t(n - address - 2));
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
        for (int bit = 0; bit < 4; ++bit)
            if (AcceptChar(letters[bit]))
                word |= uint16_t(1u << bit);
        return true;
    }
    case KindWord:
        if (!ReadNumber(n))
            return Fail(AsmError::NumberExpected);
        word = n;
        return true;
    }
    return true;
}

AsmError LineParser::Assemble()
{
    AsmPos = 1;
    AsmWordCount = 0;
    SkipSpaces();
    if (AtLineEnd()) {
        AsmPos = 0;
        return AsmError::None;
    }
    const MnemonicRow* row = FindName(MnemonicTable);
    if (!row)
        return AsmError::UnknownMnemonic;
    if (row->Kind == KindIllop)
        return AsmError::NotAssemblable;
    AsmWords[0] = row->Value;
    AsmWordCount = 1;
    if ((row->Kind == KindDouble || row->Kind == KindSingle) && LowerCase(CurrentChar()) == 'b') {
        ++AsmPos;
        AsmWords[0] |= 0x8000;
    }
    if (!SkipSpaces() && row->Kind != KindNone)
        return AsmError::SpaceExpected;
    if (!ParseOperands(*row))
        return error;
    SkipSpaces();
    if (!AtLineEnd())
        return AsmError::TrailingText;
    AsmPos = 0;
    return AsmError::None;
}

} // namespace

AsmError AssembleLine(const AsmValueReader* reader)
{
    if (!reader && AsmLine.size() > size_t(AsmLineMax))
        AsmLine.resize(AsmLineMax);
    const AsmError error = LineParser(reader).Assemble();
    if (error != AsmError::None)
        AsmWordCount = 0; // so that no caller can store half a line
    return error;
}

void StoreWord(uint16_t w)
{
    const uint16_t a = EffectiveAddress;
    // ReadLocation's cell at 0x100-0x107 is an I/O register or ZeroCell, never the ROM image.
    const bool ioRegister = a >= 0x0100 && a < 0x0108;
    if ((IsRomAddress(a) || IsRamAddress(a)) && !ioRegister)
        ReadLocation().SetWord(w);
    EffectiveAddress = uint16_t(a + 2);
}
