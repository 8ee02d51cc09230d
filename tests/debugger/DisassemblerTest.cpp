/*
 * Checks the text the disassembler makes from words in memory, and where it leaves
 * EffectiveAddress, the shared cursor that ends up behind the instruction. One table of words and
 * expected texts runs through a single loop. The other tests cover the order of the mnemonic
 * table, reads at the device registers, and instructions at the top of the address space. Radix,
 * memory and cursor are globals, so the radix must be set before a call and the cursor checked
 * before the next one.
 */
#include "DebuggerFixture.h"

#include "core/Bus.h"
#include "debugger/Pdp11dis.h"

#include <vector>

namespace {

using DisassemblerTest = DebuggerTest;

struct DisCase {
    int radix;
    uint16_t address;
    // The instruction word comes first, then its operand words in the order they are fetched,
    // source before destination.
    std::vector<uint16_t> words;
    const char* mnemonic; // as shown, with the word forms' trailing space
    const char* operands;
    // The address behind the last operand word: two words at 0x2000 give 0x2004.
    uint16_t next;
};

// Relative operands count from behind their own displacement word: clr with 0x0010 at 0x2002 gives
// 2004 + 10 = 2014. Branches add twice the signed low byte to the next address: 0x0165 gives 2002
// + 2 * 65 = 20CC, and 0x01FF gives 2002 - 2 = 2000. A sob subtracts twice its low six bits:
// 0x7E42 at 0x2010 gives 2012 - 4 = 200E.
const DisCase DisCases[] = {
    {16, 0x2000, {0x15C0, 0x1234}, "mov ", "#1234,r0", 0x2004},
    {16, 0x2000, {0x9DF1, 0x0004, 0x0006}, "movb", "2008,0006(r1)", 0x2006},
    {16, 0x2000, {0x0A1F, 0x2000}, "clr ", "@#2000", 0x2004},
    {16, 0x2000, {0x0A37, 0x0010}, "clr ", "2014", 0x2004},
    {16, 0x2000, {0x8A77, 0x0100}, "comb", "2104", 0x2004},
    {16, 0x2000, {0x0977, 0x0100}, "jsr", "r5,2104", 0x2004},
    {16, 0x2000, {0x0165}, "br", "20CC", 0x2002},
    {16, 0x2000, {0x01FF}, "br", "2000", 0x2002},
    {16, 0x2010, {0x7E42}, "sob", "r1,200E", 0x2012},
    {16, 0x2000, {0x8601}, "bcc", "2004", 0x2002},
    {16, 0x2000, {0x8701}, "bcs", "2004", 0x2002},
    {16, 0x2000, {0x0087}, "rts", "pc", 0x2002},
    {16, 0x2000, {0x7A03}, "fadd", "r3", 0x2002},
    {16, 0x2000, {0x00A0}, "nop", "", 0x2002},
    {16, 0x2000, {0x00AF}, "clear", "cvzn", 0x2002},
    {16, 0x2000, {0x00B0}, "set", "", 0x2002},
    {16, 0x2000, {0x00B5}, "set", "cz", 0x2002},
    {16, 0x2000, {0x0098}, "spl", "0", 0x2002},
    {16, 0x2000, {0x009F}, "spl", "7", 0x2002},
    {16, 0x2000, {0x0D05}, "mark", "5", 0x2002},
    {16, 0x2000, {0x88FF}, "emt", "FF", 0x2002},
    {16, 0x2000, {0x8905}, "trap", "5", 0x2002},
    {16, 0x2000, {0x000A}, "go", "", 0x2002},
    {16, 0x2000, {0x0009}, "go", "", 0x2002},
    {16, 0x2000, {0x0018}, "rsel", "", 0x2002},
    {16, 0x2000, {0x0007}, "illop", "", 0x2002},
    {16, 0x2000, {0x0088}, "illop", "", 0x2002},
    {16, 0x2000, {0x0E00}, "illop", "", 0x2002},
    {16, 0x2000, {0xF000}, "illop", "", 0x2002},
    {16, 0x2000, {0x7C00}, "illop", "", 0x2002},
    {16, 0x2000, {0x7A20}, "illop", "", 0x2002},
    // Every addressing mode, with sp and pc where they differ.
    {16, 0x2000, {0x1001}, "mov ", "r0,r1", 0x2002},
    {16, 0x2000, {0x1259}, "mov ", "(r1),@(r1)+", 0x2002},
    {16, 0x2000, {0x1E42, 0x0000}, "mov ", "@0000(r1),r2", 0x2004},
    {16, 0x2000, {0x159F, 0x0000}, "mov ", "(sp)+,@#0", 0x2004},
    {16, 0x2000, {0x1BA6}, "mov ", "@-(sp),-(sp)", 0x2002},
    {16, 0x2000, {0x17F7, 0x0002, 0xFFF8}, "mov ", "@#2,1FFE", 0x2006},
    {16, 0x2000, {0x1C3F, 0x0010, 0x0020}, "mov ", "0010(r0),@2026", 0x2006},
    {16, 0x2000, {0x15C7, 0xABCD}, "mov ", "#ABCD,pc", 0x2004},
    {16, 0x2000, {0x0067}, "jmp", "-(pc)", 0x2002},
    {16, 0x2000, {0x7046}, "mul", "sp,r1", 0x2002},
    {16, 0x2000, {0x7838, 0x0000}, "xor", "r0,@0000(r0)", 0x2004},
    {16, 0x2000, {0xE5C1, 0x0001}, "sub", "#1,r1", 0x2004},
    {16, 0x2000, {0x8D17, 0x0000}, "mtps", "#0", 0x2004},
    // A branch that reaches across address 0, and a sob at its farthest.
    {16, 0x0000, {0x0180}, "br", "FF02", 0x0002},
    {16, 0x2080, {0x7E7F}, "sob", "r1,2004", 0x2082},
    // Radix 8 and 10.
    {8, 0x2000, {0x15C0, 0x1234}, "mov ", "#11064,r0", 0x2004},
    {8, 0x2000, {0x0165}, "br", "020314", 0x2002},
    {8, 0x2000, {0x88FF}, "emt", "377", 0x2002},
    {8, 0x2000, {0x9DF1, 0x0004, 0x0006}, "movb", "020010,000006(r1)", 0x2006},
    {10, 0x2000, {0x15C0, 0x1234}, "mov ", "#4660,r0", 0x2004},
    {10, 0x2000, {0x0165}, "br", "08396", 0x2002},
    {10, 0x2000, {0x0D3F}, "mark", "63", 0x2002},
};

TEST_F(DisassemblerTest, CasesTable)
{
    for (const DisCase& c : DisCases) {
        // The expected text depends on the radix, so it has to be in force before the call.
        SetRadix(c.radix);
        // PutWords takes an initializer list, which a vector cannot become, so the words go in one
        // by one.
        for (size_t i = 0; i < c.words.size(); ++i)
            PutWords(uint16_t(c.address + 2 * i), {c.words[i]});
        // The call also moves EffectiveAddress, which is compared below before the next case
        // overwrites it.
        const DisassembledInstruction ins = DisassembleInstruction(c.address);
        EXPECT_EQ(ins.Mnemonic, c.mnemonic) << std::hex << c.words[0] << " radix " << std::dec << c.radix;
        EXPECT_EQ(ins.Operands, c.operands) << std::hex << c.words[0] << " radix " << std::dec << c.radix;
        EXPECT_EQ(EffectiveAddress, c.next) << std::hex << c.words[0];
    }
}

TEST_F(DisassemblerTest, TableShape)
{
    EXPECT_EQ(MnemonicTable[0].Name, "halt");
    // A mask of 0 tests no bits and so excludes no word. This row therefore has to stand behind
    // the real instructions.
    EXPECT_EQ(MnemonicTable[MnemonicCount - 2].Mask, 0);
    EXPECT_EQ(MnemonicTable[MnemonicCount - 2].Name, "illop");
    EXPECT_EQ(MnemonicTable[MnemonicCount - 1].Name, ".word");
    // A word masked with 0 is 0 and cannot equal 0xFFFF, so this row matches no word when
    // disassembling.
    EXPECT_EQ(MnemonicTable[MnemonicCount - 1].Value, 0xFFFF);
    for (const MnemonicRow& row : MnemonicTable) {
        // A value bit outside the mask would make a row impossible to match. Only .word is meant
        // to be so.
        EXPECT_EQ(row.Value & ~row.Mask & 0xFFFF, row.Name == ".word" ? 0xFFFF : 0) << row.Name;
        EXPECT_LE(row.Kind, KindWord);
    }
    // The assembler's prefix search needs every name to come before any longer name it begins.
    for (int i = 0; i < MnemonicCount; ++i) {
        for (int j = i + 1; j < MnemonicCount; ++j) {
            const std::string_view earlier = MnemonicTable[i].Name, later = MnemonicTable[j].Name;
            // If ash stood before ashc, a prefix search for ashc would end at ash. Equal names are
            // let through because several rows may share one.
            EXPECT_TRUE(later == earlier || !later.starts_with(earlier)) << later << " is shadowed by " << earlier;
        }
    }
    const char* names[8] = {"r0", "r1", "r2", "r3", "r4", "r5", "sp", "pc"};
    // Passing 8 to 15 shows that bit 3 does not matter: 14 still gives sp.
    for (unsigned n = 0; n < 8; ++n)
        EXPECT_EQ(RegisterName(n + 8), names[n]);
}

// The words at 0x0100 to 0x0107 must come from the registers. If 0x1111 from the memory beneath
// were read, none of the mnemonics below would appear.
TEST_F(DisassemblerTest, ReadsWhatTheProcessorWouldSeeAtTheRegisters)
{
    // The ROM image beneath the registers is hidden, as from the processor.
    PutWords(0x0100, {0x1111, 0x1111, 0x1111, 0x1111});
    KeyIndex1 = 1; // pattern 0x0006: rtt
    EXPECT_EQ(DisassembleInstruction(0x0100).Mnemonic, "rtt");
    // The same address now reads 0, which is halt, so the key's pattern is worked out afresh at
    // each read.
    KeyIndex1 = 0;
    EXPECT_EQ(DisassembleInstruction(0x0100).Mnemonic, "halt");
    EXPECT_EQ(DisassembleInstruction(0x0102).Mnemonic, "halt");
    // 0x15C0 is a mov with an immediate source, which makes the disassembler fetch its operand
    // from the register area too.
    ControlRegister.SetWord(0x15C0);
    const DisassembledInstruction ins = DisassembleInstruction(0x0104);
    EXPECT_EQ(ins.Mnemonic, "mov ");
    EXPECT_EQ(ins.Operands, "#0,r0"); // the immediate word at 0x0106 reads 0
    EXPECT_EQ(EffectiveAddress, 0x0108);
}

TEST_F(DisassemblerTest, OperandWordsAreFetchedSourceFirstAndWrapAtTheTop)
{
    SetRamSize(MaxRamSize);
    // The source takes 0x0004 and the destination 0x0006, giving E000 + 6 = E006. Fetched the
    // other way round, the text would be "@#6,E004".
    PutWords(0xDFFA, {0x17F7, 0x0004, 0x0006});
    const DisassembledInstruction ins = DisassembleInstruction(0xDFFA);
    EXPECT_EQ(ins.Operands, "@#4,E006");
    EXPECT_EQ(EffectiveAddress, 0xE000);
    EXPECT_EQ(DisassembleInstruction(0xFFFE).Mnemonic, "halt"); // nothing answers there: 0
    EXPECT_EQ(EffectiveAddress, 0x0000);                        // and the cursor wraps
    EXPECT_EQ(FlagLetters(0x00FF), "cvzn");
    // The low four bits stand for c, v, z and n from bit 0 up, so 0x0A = 2 + 8 gives "vn". Higher
    // bits are ignored.
    EXPECT_EQ(FlagLetters(0x0A), "vn");
    EXPECT_EQ(FlagLetters(0xF0), "");
}

} // namespace
