// Disassembler and line assembler of the debugger, driven by one mnemonic table. Their core reads
// words through a WordSource and assembles a text into words of its own, touching no machine state,
// so a tool may run them on a file's image. The debug window's forms read and write the machine
// through the memory bus with EffectiveAddress as their cursor, so they may run only while the
// processor is stopped.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// How a row's operands are written and parsed.
enum OperandKind : uint16_t {
    KindIllop = 0,           // reserved word, never assembled
    KindNone = 1,            // no operands
    KindRegister = 2,        // rts r
    KindDouble = 3,          // mov src,dst with a byte form
    KindDoubleWord = 4,      // add src,dst, word only
    KindSingle = 5,          // clr dst with a byte form
    KindSingleWord = 6,      // jmp dst, word only
    KindRegisterOperand = 7, // jsr r,dst
    KindOperandRegister = 8, // mul src,r
    KindBranch = 9,          // br target
    KindSob = 10,            // sob r,target
    KindSpl = 11,            // spl 0..7
    KindMark = 12,           // mark 0..63
    KindTrap = 13,           // emt 0..255
    KindFlags = 14,          // clear cvzn
    KindWord = 15,           // .word n
};

// A word w matches a row when (w & Mask) == Value.
struct MnemonicRow {
    uint16_t Mask;
    uint16_t Value;
    std::string_view Name;
    OperandKind Kind;
};

constexpr int MnemonicCount = 89;
constexpr int RegisterCount = 10;
// The disassembler takes the first row a word matches; the assembler the first row whose name
// starts its input, which is why longer names precede the shorter names they begin with.
extern const MnemonicRow MnemonicTable[MnemonicCount];
// "r0".."r5", "sp", "pc", then the aliases "r6", "r7"; Value is the register number.
extern const MnemonicRow RegisterTable[RegisterCount];

// ---- Disassembler (Pdp11dis.cpp)

// Where the disassembler reads the words of an instruction.
class WordSource {
public:
    virtual uint16_t ReadWord(uint16_t address) const = 0;

protected:
    ~WordSource() = default;
};

// The words as the processor reads them through the bus now.
class BusWords final : public WordSource {
public:
    uint16_t ReadWord(uint16_t address) const override;
};

// The word a processor read of EffectiveAddress would see; advances EffectiveAddress by 2.
uint16_t FetchWord();
const MnemonicRow& FindMnemonic(uint16_t w);
// The row's name, with suffix appended for the kinds that have a byte form.
std::string MnemonicText(const MnemonicRow& row, char suffix);
// Fetches the extra words the operands need, source before destination.
std::string OperandsText(const MnemonicRow& row, uint16_t w);
// One six-bit operand field: mode in bits 5-3, register in bits 2-0.
std::string OperandText(unsigned field);
std::string_view RegisterName(unsigned n);
// "c", "v", "z", "n" for bits 0..3 of w, in that order.
std::string FlagLetters(uint16_t w);

struct DisassembledInstruction {
    std::string Mnemonic; // the word forms of byte-capable rows end in a space, as on screen
    std::string Operands;
    uint16_t Next = 0; // the address after the instruction and its extra words (wraps at the top)
};
class SymbolTable;
// Disassembles the instruction at address as words shows it. With symbols, an address that has a
// name is written as the name: branch targets, absolute operands ("inc @#count", "jmp @#start") and
// the targets of relative ones ("jsr pc,print_text", "mov table,r0"). An immediate "#n" stays a number.
DisassembledInstruction DisassembleInstruction(uint16_t address, const WordSource& words,
                                               const SymbolTable* symbols = nullptr);
// The same through the bus; EffectiveAddress is left at the next instruction.
DisassembledInstruction DisassembleInstruction(uint16_t address, const SymbolTable* symbols = nullptr);

// Lines of listings and traces: "address: words  mnemonic operands", the mnemonic padded to
// ListingMnemonicWidth. AppendAddressAndWords writes "address: words  " for an instruction of count
// words, each as words shows it, with blank columns up to three words, so that the mnemonics line up.
constexpr int ListingMnemonicWidth = 6;
void AppendAddressAndWords(std::string& line, uint16_t address, const WordSource& words, int count);

// ---- Line assembler (Pdp11asm.cpp)

constexpr int AsmLineMax = 64;

inline std::string AsmLine;  // the text to assemble
inline int AsmPos = 0;       // 1-based; 0 after success, else where assembly stopped
inline uint16_t AsmWords[3]; // instruction word and extra words, in memory order
inline int AsmWordCount = 0;

// Why a line did not assemble; the debugger shows only the position, a source assembler the text.
enum class AsmError {
    None,
    UnknownMnemonic,
    NotAssemblable,
    SpaceExpected,
    OperandExpected,
    RegisterExpected,
    NumberExpected,
    CommaExpected,
    OpenParenExpected,
    CloseParenExpected,
    OutOfRange,
    TrailingText,
};
const char* AsmErrorText(AsmError error);

// One line assembled by AssembleText.
struct AssembledLine {
    uint16_t Words[3] = {}; // instruction word and extra words, in memory order
    int WordCount = 0;      // 0 after a failure
    int Pos = 0;            // 1-based; 0 after success, else where assembly stopped
    AsmError Error = AsmError::None;
};

// Supplies values where the line assembler expects a number, so that a source assembler can let
// its users write names and expressions there while sharing the debugger's syntax and table.
// Such an assembler calls AssembleText with the instruction text (label and comment removed), the
// location counter and its reader, and reports AsmErrorText at Pos - 1 within the text.
class AsmValueReader {
public:
    // Reads a value starting at the 1-based position pos of line. Returns the number of characters
    // it takes, 0 when no value starts there.
    virtual int ReadValue(std::string_view line, int pos, uint16_t& value) const = 0;
    // False while values may still be unknown (a first pass): range checks are then skipped.
    // The word count never depends on values, so it is right either way.
    virtual bool CheckRanges() const { return true; }

protected:
    ~AsmValueReader() = default;
};

// Assembles line as an instruction at address. Without a reader, numbers are digits of Radix.
// With one, the reader reads every number position, a "-" that does not open "-(" may start a
// value, and a register name counts only as a whole word (so that "sp_top" can be a name).
AssembledLine AssembleText(std::string_view line, uint16_t address, const AsmValueReader* reader = nullptr);

// The debug window's form: assembles AsmLine for the address in EffectiveAddress into AsmWords and
// AsmWordCount, setting AsmPos. Writes nothing to memory. Without a reader the line is first cut
// to AsmLineMax characters. A failed line leaves AsmWordCount 0.
AsmError AssembleLine(const AsmValueReader* reader = nullptr);

// Writes w where a read of EffectiveAddress looks, when that is the ROM image or RAM; then
// advances EffectiveAddress by 2. The I/O registers at 0x100-0x107 are left alone.
void StoreWord(uint16_t w);

// Scanner operations on AsmLine at AsmPos.
bool SkipSpaces();                     // true when at least one space was skipped
bool AcceptChar(char c);               // exact match, case matters
bool AcceptComma();                    // spaces allowed on both sides
bool MatchText(std::string_view name); // case-insensitive prefix match
const MnemonicRow* FindName(std::span<const MnemonicRow> table);
int ParseNumber(); // digits of Radix; value into AsmWords[AsmWordCount], not counted
