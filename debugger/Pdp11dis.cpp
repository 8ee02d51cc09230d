/*
 * Turns PDP-11 instruction words into mnemonic and operand text by matching them against a table
 * of masks and values. A WordCursor carries one disassembly: it fetches the instruction word, the
 * kind of the matching row selects how the operands are written, and operands with extra words
 * fetch them through the same cursor. Where the cursor ends is the address of the next
 * instruction. The bus forms run the same cursor from the global EffectiveAddress and store its
 * end there, so a caller must fetch the instruction word first and ask for its operands next.
 */
#include "Pdp11dis.h"

#include "Numbers.h"
#include "Symbols.h"
#include "core/Bus.h"

// Row order matters twice: the disassembler takes the first match, so the exact "go" and "step"
// rows and the illop rows shadow what follows them; the assembler takes the first name that
// starts its input, so "ashc", "bhis" and "blos" stand before "ash", "bhi" and "blo", and of the
// two names of one branch the first is the one shown.
// clang-format off
constexpr MnemonicRow MnemonicTable[MnemonicCount] = {
    {0xFFFF, 0x0000, "halt",  KindNone},            // 000000
    {0xFFFF, 0x0001, "wait",  KindNone},            // 000001
    {0xFFFF, 0x0002, "rti",   KindNone},            // 000002
    {0xFFFF, 0x0003, "bpt",   KindNone},            // 000003
    {0xFFFF, 0x0004, "iot",   KindNone},            // 000004
    {0xFFFF, 0x0005, "reset", KindNone},            // 000005
    {0xFFFF, 0x0006, "rtt",   KindNone},            // 000006
    {0xFFFF, 0x000A, "go",    KindNone},            // 000012
    {0xFFFC, 0x0008, "go",    KindNone},            // 000010
    {0xFFFF, 0x000E, "step",  KindNone},            // 000016
    {0xFFFC, 0x000C, "step",  KindNone},            // 000014
    {0xFFF7, 0x0010, "rsel",  KindNone},            // 000020
    {0xFFFF, 0x0011, "mfus",  KindNone},            // 000021
    {0xFFFE, 0x0012, "rcpc",  KindNone},            // 000022
    {0xFFFC, 0x0014, "rcps",  KindNone},            // 000024
    {0xFFFF, 0x0019, "mtus",  KindNone},            // 000031
    {0xFFFE, 0x001A, "wcpc",  KindNone},            // 000032
    {0xFFFC, 0x001C, "wcps",  KindNone},            // 000034
    {0xFFE0, 0x0000, "illop", KindIllop},           // 000000
    {0xFFC0, 0x0040, "jmp",   KindSingleWord},      // 000100
    {0xFFF8, 0x0080, "rts",   KindRegister},        // 000200
    {0xFFF8, 0x0098, "spl",   KindSpl},             // 000230
    {0xFFFF, 0x00A0, "nop",   KindNone},            // 000240
    {0xFFFF, 0x00A1, "clc",   KindNone},            // 000241
    {0xFFF0, 0x00A0, "clear", KindFlags},           // 000240
    {0xFFFF, 0x00B1, "sec",   KindNone},            // 000261
    {0xFFF0, 0x00B0, "set",   KindFlags},           // 000260
    {0xFFC0, 0x00C0, "swab",  KindSingleWord},      // 000300
    {0xFF00, 0x0100, "br",    KindBranch},          // 000400
    {0xFF00, 0x0200, "bne",   KindBranch},          // 001000
    {0xFF00, 0x0300, "beq",   KindBranch},          // 001400
    {0xFF00, 0x0400, "bge",   KindBranch},          // 002000
    {0xFF00, 0x0500, "blt",   KindBranch},          // 002400
    {0xFF00, 0x0600, "bgt",   KindBranch},          // 003000
    {0xFF00, 0x0700, "ble",   KindBranch},          // 003400
    {0xFE00, 0x0800, "jsr",   KindRegisterOperand}, // 004000
    {0x7FC0, 0x0A00, "clr",   KindSingle},          // 005000
    {0x7FC0, 0x0A40, "com",   KindSingle},          // 005100
    {0x7FC0, 0x0A80, "inc",   KindSingle},          // 005200
    {0x7FC0, 0x0AC0, "dec",   KindSingle},          // 005300
    {0x7FC0, 0x0B00, "neg",   KindSingle},          // 005400
    {0x7FC0, 0x0B40, "adc",   KindSingle},          // 005500
    {0x7FC0, 0x0B80, "sbc",   KindSingle},          // 005600
    {0x7FC0, 0x0BC0, "tst",   KindSingle},          // 005700
    {0x7FC0, 0x0C00, "ror",   KindSingle},          // 006000
    {0x7FC0, 0x0C40, "rol",   KindSingle},          // 006100
    {0x7FC0, 0x0C80, "asr",   KindSingle},          // 006200
    {0x7FC0, 0x0CC0, "asl",   KindSingle},          // 006300
    {0xFFC0, 0x0D00, "mark",  KindMark},            // 006400
    {0xFFC0, 0x0D40, "mfpi",  KindSingleWord},      // 006500
    {0xFFC0, 0x0D80, "mtpi",  KindSingleWord},      // 006600
    {0xFFC0, 0x0DC0, "sxt",   KindSingleWord},      // 006700
    {0xFE00, 0x0E00, "illop", KindIllop},           // 007000
    {0x7000, 0x1000, "mov",   KindDouble},          // 010000
    {0x7000, 0x2000, "cmp",   KindDouble},          // 020000
    {0x7000, 0x3000, "bit",   KindDouble},          // 030000
    {0x7000, 0x4000, "bic",   KindDouble},          // 040000
    {0x7000, 0x5000, "bis",   KindDouble},          // 050000
    {0xF000, 0x6000, "add",   KindDoubleWord},      // 060000
    {0xF000, 0xE000, "sub",   KindDoubleWord},      // 160000
    {0xFE00, 0x7000, "mul",   KindOperandRegister}, // 070000
    {0xFE00, 0x7200, "div",   KindOperandRegister}, // 071000
    {0xFE00, 0x7600, "ashc",  KindOperandRegister}, // 073000
    {0xFE00, 0x7400, "ash",   KindOperandRegister}, // 072000
    {0xFE00, 0x7800, "xor",   KindRegisterOperand}, // 074000
    {0xFFF8, 0x7A00, "fadd",  KindRegister},        // 075000
    {0xFFF8, 0x7A08, "fsub",  KindRegister},        // 075010
    {0xFFF8, 0x7A10, "fmul",  KindRegister},        // 075020
    {0xFFF8, 0x7A18, "fdiv",  KindRegister},        // 075030
    {0xFE00, 0x7E00, "sob",   KindSob},             // 077000
    {0xF800, 0x7800, "illop", KindIllop},           // 074000
    {0xFF00, 0x8000, "bpl",   KindBranch},          // 100000
    {0xFF00, 0x8100, "bmi",   KindBranch},          // 100400
    {0xFF00, 0x8600, "bcc",   KindBranch},          // 103000
    {0xFF00, 0x8600, "bhis",  KindBranch},          // 103000
    {0xFF00, 0x8200, "bhi",   KindBranch},          // 101000
    {0xFF00, 0x8300, "blos",  KindBranch},          // 101400
    {0xFF00, 0x8400, "bvc",   KindBranch},          // 102000
    {0xFF00, 0x8500, "bvs",   KindBranch},          // 102400
    {0xFF00, 0x8700, "bcs",   KindBranch},          // 103400
    {0xFF00, 0x8700, "blo",   KindBranch},          // 103400
    {0xFF00, 0x8800, "emt",   KindTrap},            // 104000
    {0xFF00, 0x8900, "trap",  KindTrap},            // 104400
    {0xFFC0, 0x8D00, "mtps",  KindSingleWord},      // 106400
    {0xFFC0, 0x8D40, "mfpd",  KindSingleWord},      // 106500
    {0xFFC0, 0x8D80, "mtpd",  KindSingleWord},      // 106600
    {0xFFC0, 0x8DC0, "mfps",  KindSingleWord},      // 106700
    {0x0000, 0x0000, "illop", KindIllop},           // 000000
    {0x0000, 0xFFFF, ".word", KindWord},            // 177777
};
// clang-format on

// clang-format off
constexpr MnemonicRow RegisterTable[RegisterCount] = {
    {0xFFFF, 0, "r0", KindNone}, {0xFFFF, 1, "r1", KindNone}, {0xFFFF, 2, "r2", KindNone},
    {0xFFFF, 3, "r3", KindNone}, {0xFFFF, 4, "r4", KindNone}, {0xFFFF, 5, "r5", KindNone},
    {0xFFFF, 6, "sp", KindNone}, {0xFFFF, 7, "pc", KindNone}, {0xFFFF, 6, "r6", KindNone},
    {0xFFFF, 7, "r7", KindNone},
};
// clang-format on

// A short initializer list would leave zero rows at the end that match nothing by name.
static_assert(MnemonicTable[MnemonicCount - 1].Name == ".word" && MnemonicTable[MnemonicCount - 2].Mask == 0);
// RegisterName indexes this table with a register number, so the first eight rows must stay in
// number order; the aliases can stand only after them.
static_assert(RegisterTable[RegisterCount - 1].Name == "r7");

uint16_t BusWords::ReadWord(uint16_t address) const { return ReadLocationAt(address).Word(); }

namespace {

// The cursor of one disassembly: the words it reads and where the next one lies.
struct WordCursor {
    // Held by reference, so the source must outlive the cursor. The temporary BusWords() in the
    // second DisassembleInstruction lives until the call it is passed to returns, which is long
    // enough.
    const WordSource& words;
    uint16_t at;
    const SymbolTable* symbols = nullptr; // names the addresses that operands and branches point to
    // Set just before the destination is written and never cleared, since a cursor serves a single
    // instruction.
    bool jumpOperand = false;             // the destination of jmp or jsr: its address is written in full

    // Extra words lie in memory in the order of the operands that use them, so the order of calls
    // decides which operand gets which word.
    uint16_t Fetch()
    {
        const uint16_t w = words.ReadWord(at);
        // The cast keeps the address within 16 bits: after a word at 0xFFFE the cursor stands at
        // 0.
        at = uint16_t(at + 2);
        return w;
    }
    std::string OperandText(unsigned field);
    std::string OperandsText(const MnemonicRow& row, uint16_t w);
    // Offsets count from the word after the instruction, which is where the cursor stands.
    std::string BranchTargetText(int offsetWords) const { return TargetText(uint16_t(at + 2 * offsetWords)); }
    // The target's name where the symbols have one, else its address, padded with pad.
    std::string TargetText(uint16_t target, char pad = '0') const
    {
        // An empty name means that the symbols have none for this address. The number is then
        // written, as it is when there is no symbol table at all.
        if (symbols)
            if (const std::string_view name = symbols->NameAt(target); !name.empty())
                return std::string(name);
        return WordToText(target, pad);
    }
};

// The bus forms of the header start at EffectiveAddress and leave it where the cursor ends.
template <class Operation>
auto AtEffectiveAddress(Operation operation)
{
    const BusWords bus;
    // No symbols are passed, so the bus forms built on this write addresses as numbers.
    WordCursor cursor{bus, EffectiveAddress};
    auto result = operation(cursor);
    // Moves EffectiveAddress by 2 for each word the operation fetched. An operand without extra
    // words leaves it where it was.
    EffectiveAddress = cursor.at;
    return result;
}

} // namespace

uint16_t FetchWord()
{
    return AtEffectiveAddress([](WordCursor& c) { return c.Fetch(); });
}

// A linear search whose result depends on row order: 0x00A0 is "nop", though the "clear" row below
// would match it too. Masks without bit 15 let one row serve both sizes, so 0x9001 and 0x1001 both
// find "mov". The reference points into the constant table and stays valid.
const MnemonicRow& FindMnemonic(uint16_t w)
{
    for (const MnemonicRow& row : MnemonicTable)
        if ((w & row.Mask) == row.Value)
            return row;
    return MnemonicTable[MnemonicCount - 2]; // unreachable: the catch-all illop matches every word
}

// In rows of these two kinds bit 15 is left out of the mask and selects the byte form. Elsewhere
// it belongs to the opcode: "sub" is 0xE000 and must not turn into "subb".
static bool HasByteForm(const MnemonicRow& row) { return row.Kind == KindDouble || row.Kind == KindSingle; }

std::string MnemonicText(const MnemonicRow& row, char suffix)
{
    std::string text(row.Name);
    if (HasByteForm(row))
        text += suffix;
    return text;
}

// The mask lets callers pass a shifted instruction word with opcode bits still above the register
// field. Registers 6 and 7 come out as "sp" and "pc", never as their aliases.
std::string_view RegisterName(unsigned n) { return RegisterTable[n & 7].Name; }

std::string FlagLetters(uint16_t w)
{
    std::string text;
    // Higher bits are ignored, so the whole instruction word can be passed: 0x00A5 has bits 0 and
    // 2 set and gives "cz".
    for (int bit = 0; bit < 4; ++bit)
        if (w & (1u << bit))
            text += "cvzn"[bit];
    return text;
}

std::string OperandText(unsigned field)
{
    return AtEffectiveAddress([field](WordCursor& c) { return c.OperandText(field); });
}

// EffectiveAddress must already stand just after w, as FetchWord leaves it. Otherwise the wrong
// extra words are read and branch targets are off.
std::string OperandsText(const MnemonicRow& row, uint16_t w)
{
    return AtEffectiveAddress([&row, w](WordCursor& c) { return c.OperandsText(row, w); });
}

// Bits above the low six are ignored, so w >> 6 serves as the source field and w as the
// destination. For 0x15C1 the source is mode 2 with register 7, an immediate, and the destination
// is mode 0 with register 1.
std::string WordCursor::OperandText(unsigned field)
{
    const unsigned mode = (field >> 3) & 7;
    const unsigned reg = field & 7;
    const std::string_view r = RegisterName(reg);
    std::string text;
    // Bit 3 is the low bit of the mode, and the odd modes are the deferred ones. Mode 1 is left
    // out because its parentheses already express the indirection, while mode 3 becomes "@(r2)+".
    if ((field & 8) && mode != 1)
        text += '@';
    switch (mode) {
    case 0:
        text += r;
        break;
    case 1:
        text += '(';
        text += r;
        text += ')';
        break;
    case 2:
    case 3:
        // Autoincrement through the PC takes the word at the cursor as its value or address. It
        // has to be fetched here, or the next operand and the next instruction would start one
        // word early. Other registers have no extra word in these modes.
        if (reg == 7) {
            text += '#';
            // "@#address" is an address, which a name may stand for; "#n" a mere number, even
            // where it happens to equal a named address.
            const uint16_t value = Fetch();
            text += mode == 3 ? TargetText(value, jumpOperand ? '0' : ' ') : WordToText(value, ' ');
        } else {
            text += '(';
            text += r;
            text += ")+";
        }
        break;
    case 4:
    case 5:
        text += "-(";
        text += r;
        text += ')';
        break;
    default: { // 6 and 7: indexed, or relative to the word after the index with the PC
        const uint16_t index = Fetch();
        if (reg == 7) {
            // The base is the address after this index word, so the fetch must come first. With
            // the index at 0x0202, an index of 0x0010 gives 0x0204 + 0x0010 = 0x0214. The sum
            // wraps to 16 bits, which makes 0xFFF0 reach back to 0x01F4.
            const uint16_t target = uint16_t(at + index);
            text += TargetText(target);
        } else {
            // The index is written unsigned: a displacement of -2 appears as the value of 0xFFFE.
            text += WordToText(index, '0');
            text += '(';
            text += r;
            text += ')';
        }
        break;
    }
    }
    return text;
}

// The cursor must stand just after the instruction word w. Each kind takes its fields from w and
// fetches extra words only through OperandText.
std::string WordCursor::OperandsText(const MnemonicRow& row, uint16_t w)
{
    std::string text;
    switch (row.Kind) {
    case KindIllop:
    case KindNone:
    case KindWord:
        break;
    case KindRegister:
        text = RegisterName(w);
        break;
    case KindDouble:
    case KindDoubleWord:
        // The source goes first because its extra word precedes that of the destination. Both
        // calls advance the same cursor, so they must stay separate, ordered statements.
        text = OperandText(w >> 6);
        text += ',';
        text += OperandText(w);
        break;
    case KindSingle:
    case KindSingleWord:
        // Told by name, because this kind also covers rows such as "swab" and "mtps", whose
        // operand is data. The flag changes only the padding of an unnamed "@#" address.
        jumpOperand = row.Name == "jmp";
        text = OperandText(w);
        break;
    case KindRegisterOperand:
        text = RegisterName(w >> 6);
        text += ',';
        // "xor" shares this kind, so the name again decides whether the operand is a jump
        // destination.
        jumpOperand = row.Name == "jsr";
        text += OperandText(w);
        break;
    case KindOperandRegister:
        // The fields lie where KindRegisterOperand has them, but the text puts the operand first:
        // 0x7001 is "mul r1,r0".
        text = OperandText(w);
        text += ',';
        text += RegisterName(w >> 6);
        break;
    case KindBranch:
        // The low byte is a signed count of words. For 0x01FF at 0x0200 the offset is -1 and the
        // cursor stands at 0x0202, so the target is 0x0200, the branch itself. Without the int8_t
        // cast, backward branches would point forward.
        text = BranchTargetText(int8_t(w & 0xFF));
        break;
    case KindSob:
        text = RegisterName(w >> 6);
        text += ',';
        // The six-bit count is unsigned and always goes backward, by 0 to 63 words. A count of 3
        // at 0x0200 gives 0x0202 - 6 = 0x01FC.
        text += BranchTargetText(-int(w & 0x3F));
        break;
    case KindSpl:
        text = char('0' + (w & 7));
        break;
    case KindMark:
        text = WordToText(w & 0x3F, ' ');
        break;
    case KindTrap:
        text = WordToText(w & 0xFF, ' ');
        break;
    case KindFlags:
        text = FlagLetters(w);
        break;
    }
    return text;
}

DisassembledInstruction DisassembleInstruction(uint16_t address, const WordSource& words, const SymbolTable* symbols)
{
    WordCursor cursor{words, address, symbols};
    const uint16_t w = cursor.Fetch();
    const MnemonicRow& row = FindMnemonic(w);
    DisassembledInstruction result;
    // Bit 15 is tested for any row; MnemonicText drops the suffix where the row has no byte form.
    result.Mnemonic = MnemonicText(row, (w & 0x8000) ? 'b' : ' ');
    result.Operands = cursor.OperandsText(row, w);
    // Valid only after OperandsText has fetched the extra words. An instruction at 0x0200 with two
    // of them gives 0x0206.
    result.Next = cursor.at;
    return result;
}

DisassembledInstruction DisassembleInstruction(uint16_t address, const SymbolTable* symbols)
{
    DisassembledInstruction result = DisassembleInstruction(address, BusWords(), symbols);
    // The start comes from the address argument, so the earlier value of EffectiveAddress plays no
    // part and is overwritten.
    EffectiveAddress = result.Next;
    return result;
}

void AppendAddressAndWords(std::string& line, uint16_t address, const WordSource& words, int count)
{
    // The instruction word and at most one extra word for each of two operands.
    constexpr int MaxInstructionWords = 3;
    line += WordToText(address, '0');
    line += ':';
    // Runs over all three columns whatever count is, so the line keeps its width. Words beyond the
    // third would not be shown. The words are read again here, with addresses that wrap at the top
    // like those of the cursor.
    for (int i = 0; i < MaxInstructionWords; ++i) {
        line += ' ';
        if (i < count)
            line += WordToText(words.ReadWord(uint16_t(address + 2 * i)), '0');
        else
            line.append(size_t(WordDigits), ' ');
    }
    line += "  ";
}
