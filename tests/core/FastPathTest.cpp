// The shortcuts the step takes for speed against the plain definitions they stand for: the read and
// write decode against the memory map spelt out address by address, and the inline instruction
// fetch against addressing mode 2 on PC through the mode table.
#include <gtest/gtest.h>

#include "CycleMachine.h"
#include "core/Operands.h"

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

// The bus's decode, and the run's own (Core.h), which compares against RamTop in its own terms.
TEST(FastPath, BusDecodeOfEveryAddressMatchesTheMemoryMap)
{
    for (uint16_t ramSize : {MinRamSize, uint16_t(0x1230), MaxRamSize}) {
        cycle::FreshMachine();
        SetRamSize(ramSize);
        uint16_t registers[7];
        Core c;
        c.Load(registers);
        for (uint32_t a = 0; a <= 0xFFFF; ++a) {
            EffectiveAddress = uint16_t(a);
            ASSERT_EQ(ReadLocation().p, ReferenceRead(uint16_t(a))) << "read of " << cycle::Hex(uint16_t(a));
            ASSERT_EQ(WriteLocation().p, ReferenceWrite(uint16_t(a))) << "write of " << cycle::Hex(uint16_t(a));
            ASSERT_EQ(c.Read(uint16_t(a)).p, ReferenceRead(uint16_t(a))) << "run's read of " << cycle::Hex(uint16_t(a));
            ASSERT_EQ(c.Write(uint16_t(a)).p, ReferenceWrite(uint16_t(a)))
                << "run's write of " << cycle::Hex(uint16_t(a));
        }
    }
}

// The step's own fetch reads the word that addressing mode 2 on PC reaches through the mode table,
// the I/O registers included.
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

        uint16_t registers[7];
        Core c;
        c.Load(registers);
        c.pc = pc;
        const Resolved fetch = ResolveOutOfLine(FieldFetch, 0xFFFE, c.r, c.pc);
        EXPECT_EQ(fetch.pc, uint16_t(pc + 2));
        const uint16_t wanted = ReadLocationAt(fetch.address).Word();

        PC.SetWord(pc);
        Opcode = 0x5555;
        CpuStep();
        EXPECT_EQ(Opcode, wanted) << "PC " << cycle::Hex(pc);
    }
}

} // namespace
