// Every one of the 65,536 instruction words decodes to exactly one instruction of the opcode map.
#include <gtest/gtest.h>

#include <cstdint>

#include "CycleMachine.h"
#include "OpcodeHandlers.h"
#include "core/Decoder.h"

namespace {

using cycle::Hex;
using opcodes::InstructionOf;
using enum Op;

// The opcode map below is the reference that the decoder is held against, as inclusive ranges of
// instruction words with the Op each range stands for. One test shows that the ranges meet without
// gap or overlap, so walking the rows in the next test visits each 16-bit word once. There, the
// tables' answer (InstructionOf) and DecodeWord must both agree with the row. The last two tests
// look for misplaced entries inside the decode tables and execute a sample of reserved words
// through cycle::RunCase.
struct MapRow {
    // Both bounds belong to the row. They are 32 bits wide so that last + 1 can be 0x10000 after
    // the final row.
    uint32_t first;
    uint32_t last;
    Op op;
};

// A short name keeps the reserved ranges readable among the rows of the map.
constexpr Op R = Reserved;

// The opcode map, row by row in ascending order.
// clang-format off
const MapRow OpcodeMap[] = {
    {0x0000, 0x0000, Halt}, {0x0001, 0x0001, Wait}, {0x0002, 0x0002, Rti}, {0x0003, 0x0003, Bpt},
    {0x0004, 0x0004, Iot}, {0x0005, 0x0005, ResetInstruction}, {0x0006, 0x0006, Rtt}, {0x0007, 0x0007, R},
    {0x0008, 0x000B, Go}, {0x000C, 0x000F, StepInstruction}, {0x0010, 0x0010, Rsel}, {0x0011, 0x0011, Mfus},
    {0x0012, 0x0013, Rcpc}, {0x0014, 0x0017, Rcps}, {0x0018, 0x0018, Rsel}, {0x0019, 0x0019, Mtus},
    {0x001A, 0x001B, Wcpc}, {0x001C, 0x001F, Wcps}, {0x0020, 0x003F, R}, {0x0040, 0x007F, Jmp},
    {0x0080, 0x0087, Rts}, {0x0088, 0x009F, R}, {0x00A0, 0x00AF, ClearCc},
    {0x00B0, 0x00BF, SetCc}, {0x00C0, 0x00FF, Swab},
    {0x0100, 0x01FF, TakeBranch}, {0x0200, 0x02FF, Bne}, {0x0300, 0x03FF, Beq}, {0x0400, 0x04FF, Bge},
    {0x0500, 0x05FF, Blt}, {0x0600, 0x06FF, Bgt}, {0x0700, 0x07FF, Ble}, {0x0800, 0x09FF, Jsr},
    {0x0A00, 0x0A3F, Clr}, {0x0A40, 0x0A7F, Com}, {0x0A80, 0x0ABF, Inc}, {0x0AC0, 0x0AFF, Dec},
    {0x0B00, 0x0B3F, Neg}, {0x0B40, 0x0B7F, Adc}, {0x0B80, 0x0BBF, Sbc}, {0x0BC0, 0x0BFF, Tst},
    {0x0C00, 0x0C3F, Ror}, {0x0C40, 0x0C7F, Rol}, {0x0C80, 0x0CBF, Asr}, {0x0CC0, 0x0CFF, Asl},
    {0x0D00, 0x0D3F, Mark}, {0x0D40, 0x0DBF, R}, {0x0DC0, 0x0DFF, Sxt}, {0x0E00, 0x0FFF, R},
    {0x1000, 0x1FFF, Mov}, {0x2000, 0x2FFF, Cmp}, {0x3000, 0x3FFF, Bit}, {0x4000, 0x4FFF, Bic},
    {0x5000, 0x5FFF, Bis}, {0x6000, 0x6FFF, Add}, {0x7000, 0x71FF, Mul}, {0x7200, 0x73FF, Div},
    {0x7400, 0x75FF, Ash}, {0x7600, 0x77FF, Ashc}, {0x7800, 0x79FF, Xor}, {0x7A00, 0x7AFF, FloatingPoint},
    {0x7B00, 0x7DFF, R}, {0x7E00, 0x7FFF, Sob},
    {0x8000, 0x80FF, Bpl}, {0x8100, 0x81FF, Bmi}, {0x8200, 0x82FF, Bhi}, {0x8300, 0x83FF, Blos},
    {0x8400, 0x84FF, Bvc}, {0x8500, 0x85FF, Bvs}, {0x8600, 0x86FF, Bcc}, {0x8700, 0x87FF, Bcs},
    {0x8800, 0x88FF, Emt}, {0x8900, 0x89FF, Trap},
    {0x8A00, 0x8A3F, Clrb}, {0x8A40, 0x8A7F, Comb}, {0x8A80, 0x8ABF, Incb}, {0x8AC0, 0x8AFF, Decb},
    {0x8B00, 0x8B3F, Negb}, {0x8B40, 0x8B7F, Adcb}, {0x8B80, 0x8BBF, Sbcb}, {0x8BC0, 0x8BFF, Tstb},
    {0x8C00, 0x8C3F, Rorb}, {0x8C40, 0x8C7F, Rolb}, {0x8C80, 0x8CBF, Asrb}, {0x8CC0, 0x8CFF, Aslb},
    {0x8D00, 0x8D3F, Mtps}, {0x8D40, 0x8DBF, R}, {0x8DC0, 0x8DFF, Mfps}, {0x8E00, 0x8FFF, R},
    {0x9000, 0x9FFF, Movb}, {0xA000, 0xAFFF, Cmpb}, {0xB000, 0xBFFF, Bitb}, {0xC000, 0xCFFF, Bicb},
    {0xD000, 0xDFFF, Bisb}, {0xE000, 0xEFFF, Sub}, {0xF000, 0xFFFF, R},
};
// clang-format on

TEST(Decoder, TheMapCoversEveryWordOnce)
{
    // The lowest word not yet covered. The Go row ends at 0x000B, so next becomes 0x000C, where
    // the StepInstruction row has to begin; a larger first would be a gap, a smaller one an
    // overlap.
    uint32_t next = 0;
    for (const MapRow& row : OpcodeMap) {
        EXPECT_EQ(row.first, next) << "row " << Hex(row.first);
        EXPECT_LE(row.first, row.last);
        next = row.last + 1;
    }
    // Without this check a map that stopped short of 0xFFFF would still pass the loop.
    EXPECT_EQ(next, 0x10000u);
}

TEST(Decoder, EveryWordDecodesToItsInstruction)
{
    // Counts each word that fails either comparison, but only the first ten are reported, so that
    // a shifted table does not flood the log. The increment sits behind the && and runs for
    // mismatches only.
    int wrong = 0;
    for (const MapRow& row : OpcodeMap)
        for (uint32_t word = row.first; word <= row.last; ++word)
            if ((InstructionOf(uint16_t(word)) != row.op || DecodeWord(uint16_t(word)) != row.op) && ++wrong <= 10)
                ADD_FAILURE() << "word " << Hex(word) << " does not decode to its instruction";
    EXPECT_EQ(wrong, 0);
}

// A lookup in LowByteTable or GroupTable has to give an instruction, not an entry that points to a
// further table.
TEST(Decoder, NoSecondLevelTableInTheSecondLevel)
{
    for (Op op : LowByteTable)
        EXPECT_FALSE(opcodes::IsSecondLevel(op));
    for (const auto& group : GroupTable)
        for (Op op : group)
            EXPECT_FALSE(opcodes::IsSecondLevel(op));
}

// Reserved words trap through 0x0008 and change nothing else; the HALT-mode instructions that
// answer to several words behave alike on each.
TEST(Decoder, ReservedWordsTrapAndChangeNothingElse)
{
    // The sample takes edges and inner words of reserved ranges: 0x7B00 and 0x7DFF are the two
    // ends of one row, 0x0E00 starts a row and 0x8FFF ends one.
    for (uint16_t word : {0x0007, 0x0020, 0x0098, 0x0D40, 0x0D80, 0x8D40, 0x8D80, 0x7B00, 0x7DFF, 0xF000,
                          0xFFFF, 0x0E00, 0x8FFF}) {
        // The vector at 0x0008 supplies PC 0x3000 and the word after it PSW 0x00E0. The stack
        // pointer drops from 0x2400 to 0x23FC, with the old PSW at 0x23FE and the PC at 0x23FC;
        // that PC is 0x2002, already past the reserved word. RunCase also fails on a change to any
        // other word of Memory.
        cycle::RunCase({"word " + Hex(word),
                        {{1, 2, 3, 4, 5, 6, 0x2400, 0x2000},
                         0x000F,
                         0x1234,
                         0x5678,
                         {{0x2000, word}, {0x0008, 0x3000}, {0x000A, 0x00E0}}},
                        1,
                        {{1, 2, 3, 4, 5, 6, 0x23FC, 0x3000},
                         0x00E0,
                         0x1234,
                         0x5678,
                         {{0x23FE, 0x000F}, {0x23FC, 0x2002}}}});
    }
}

} // namespace
