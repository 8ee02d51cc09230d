// The shortcuts the step takes for speed against the plain definitions they stand for: the read and
// write decode against the memory map spelt out address by address, and the inline instruction
// fetch against addressing mode 2 on PC through ModeTable.
#include <gtest/gtest.h>

#include "CycleMachine.h"
#include "core/Srcdst.h"

namespace {

// The memory map as a list of rules, one address at a time.
const uint8_t* ReferenceRead(uint16_t a)
{
    if (a >= 0x2000 && a <= RamTop)
        return Memory + a;
    if (a == 0x0100)
        return KeyboardPortBytes;
    if (a == 0x0104)
        return ControlRegisterBytes;
    if (a >= 0x0100 && a <= 0x0107)
        return ZeroCellBytes;
    if (a < 0x2000)
        return Memory + a; // the ROM image, and the write-only display memory reads as ROM
    return ZeroCellBytes;
}

const uint8_t* ReferenceWrite(uint16_t a)
{
    if (a >= 0x2000 && a <= RamTop)
        return Memory + a;
    if (a >= 0x0080 && a <= 0x00FF)
        return DisplayRam + (a - 0x0080);
    if (a == 0x0102)
        return WriteOnlyRegisterBytes;
    if (a == 0x0104)
        return ControlRegisterBytes;
    return DiscardCellBytes;
}

TEST(FastPath, BusDecodeOfEveryAddressMatchesTheMemoryMap)
{
    for (uint16_t ramSize : {MinRamSize, uint16_t(0x1230), MaxRamSize}) {
        cycle::FreshMachine();
        SetRamSize(ramSize);
        for (uint32_t a = 0; a <= 0xFFFF; ++a) {
            EffectiveAddress = uint16_t(a);
            ASSERT_EQ(ReadLocation().p, ReferenceRead(uint16_t(a))) << "read of " << cycle::Hex(uint16_t(a));
            ASSERT_EQ(WriteLocation().p, ReferenceWrite(uint16_t(a))) << "write of " << cycle::Hex(uint16_t(a));
        }
    }
}

TEST(FastPath, FetchIsModeTwoOnPc)
{
    const uint16_t pcs[] = {0x0000, 0x0002, 0x00FE, 0x00FF, 0x0100, 0x0101, 0x0103, 0x0104, 0x0106,
                            0x1FFE, 0x1FFF, 0x27FE, 0x27FF, 0x2800, 0x9000, 0xDFFF, 0xE000, 0xFFFE, 0xFFFF};
    for (uint16_t pc : pcs) {
        cycle::FreshMachine();
        SetRamSize(MinRamSize);
        for (uint32_t i = 0; i < MemorySize; ++i)
            Memory[i] = uint8_t(i * 7 + 3);
        KeyIndex1 = 5;
        ControlRegister.SetWord(0x0D5A);

        PC.SetWord(pc);
        SizeMask = 0xFFFE;
        ResolveOperand(FieldFetch);
        const uint16_t wantedWord = ReadLocation().Word();
        const uint16_t wantedAddress = EffectiveAddress;
        const uint16_t wantedPc = PC.Word();

        PC.SetWord(pc);
        EffectiveAddress = 0x5555;
        Opcode = 0x5555;
        FetchInstructionWord();
        EXPECT_EQ(Opcode, wantedWord) << "PC " << cycle::Hex(pc);
        EXPECT_EQ(EffectiveAddress, wantedAddress) << "PC " << cycle::Hex(pc);
        EXPECT_EQ(PC.Word(), wantedPc) << "PC " << cycle::Hex(pc);
    }
}

} // namespace
