// The demo firmware as the device: the greeting, keys and the count of the line's characters on
// the seven-segment digits, the second meaning of the letter keys, the HALT key, the clock that
// stops while nobody types, the line that survives power-off, and the trap handlers.
#include "FirmwareMachine.h"

namespace firmware {
namespace {

// Cyrillic letters in code page 1251 whose glyphs no Latin letter shares.
constexpr char Be = '\xC1';
constexpr char Zhe = '\xC6';

TEST_F(FirmwareTest, GreetsAfterReset)
{
    Run(20);
    EXPECT_EQ(Text(), Cells(Greeting));
    EXPECT_GE(CursorCell(), CellCount);
    EXPECT_EQ(Digits(), "    ");
    EXPECT_TRUE(Lit(RunIndicator));
    EXPECT_TRUE(Lit(DegIndicator));
    EXPECT_FALSE(Lit(InsIndicator));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(Memory + 0x2000), 4), "PV27");
    EXPECT_EQ(ControlRegister.Word() & ControlRunning, ControlRunning);
}

TEST_F(FirmwareTest, EchoesAKeyAndCountsTheLinesCharacters)
{
    Run(20);
    Press(KeyZhe);
    EXPECT_EQ(Text(), Cells({Zhe}));
    EXPECT_EQ(Digits(), "   1");
    EXPECT_EQ(CursorCell(), 1);
    EXPECT_TRUE(UnderlineCursor());
    PressAll({KeyOne, KeyAt, KeyCaret, KeySpace, KeyBe});
    EXPECT_EQ(Text(), Cells({Zhe, '1', '@', '^', ' ', Be}));
    EXPECT_EQ(Digits(), "   6");
    EXPECT_EQ(CursorCell(), 6);
    Press(KeyF8); // a free key types nothing
    Press(KeyLeft);
    EXPECT_EQ(Digits(), "   6");
    EXPECT_EQ(Text(), Cells({Zhe, '1', '@', '^', ' ', Be}));
    for (int i = 0; i < 6; ++i)
        Press(KeyOne); // overwriting the last, then going on
    EXPECT_EQ(Digits(), "  11");
    Press(KeyClr); // an empty line leaves the digits dark
    EXPECT_EQ(Digits(), "    ");
}

TEST_F(FirmwareTest, ActsOnceForAHeldKey)
{
    Run(20);
    KeyIndex2 = KeyOne;
    Run(200);
    KeyIndex2 = 0;
    Run(ReleaseSlices);
    EXPECT_EQ(Text(), Cells("1"));
}

TEST_F(FirmwareTest, SecondKeyTypedBeforeTheFirstIsUpIsNotLost)
{
    Run(20);
    KeyIndex2 = KeyOne;
    Run(HoldSlices);
    KeyIndex2 = KeyTwo; // the PC keyboard's second press takes over, the first key-up ends both
    Run(3);
    KeyIndex2 = 0;
    Run(ReleaseSlices);
    EXPECT_EQ(Text(), Cells("12"));
}

TEST_F(FirmwareTest, TwoKeysAtOnceAreIgnored)
{
    Run(20);
    KeyIndex1 = KeyTwo; // mouse and PC keyboard together: no single key
    KeyIndex2 = KeyThree;
    Run(HoldSlices);
    KeyIndex1 = KeyIndex2 = 0;
    Run(ReleaseSlices);
    EXPECT_EQ(Text(), Cells(Greeting));

    KeyIndex1 = KeyOne; // a held key acts; another joining and leaving it adds nothing
    Run(HoldSlices);
    KeyIndex2 = KeyThree;
    Run(HoldSlices);
    KeyIndex2 = 0;
    Run(HoldSlices);
    KeyIndex1 = 0;
    Run(ReleaseSlices);
    EXPECT_EQ(Text(), Cells("1"));
}

TEST_F(FirmwareTest, ShiftByteGivesTheSecondMeaningOnce)
{
    Run(20);
    Memory[ShiftByteAddress] |= 1; // what typing "!" on the PC keyboard does with the key
    KeyIndex2 = KeyZhe;
    Run(HoldSlices);
    EXPECT_TRUE(Lit(ShiftIndicator));
    Memory[ShiftByteAddress] |= 1; // the PC keyboard's repeat sets it again while held
    Run(HoldSlices);
    KeyIndex2 = 0;
    Run(ReleaseSlices);
    EXPECT_EQ(Text(), Cells("!"));
    EXPECT_EQ(Memory[ShiftByteAddress] & 1, 0);
    EXPECT_FALSE(Lit(ShiftIndicator));

    Press(KeyZhe);
    EXPECT_EQ(Text(), Cells({'!', Zhe}));
}

TEST_F(FirmwareTest, ShiftKeyOfTheDeviceGivesTheSecondMeaning)
{
    Run(20);
    Press(KeyShift);
    EXPECT_TRUE(Lit(ShiftIndicator));
    EXPECT_EQ(Memory[ShiftByteAddress] & 1, 1);
    PressAll({KeyBe, KeyBe});
    EXPECT_EQ(Text(), Cells({')', Be}));
    EXPECT_FALSE(Lit(ShiftIndicator));
    // A shift on a key without a second meaning is used up without effect; SHIFT twice is none.
    PressAll({KeyShift, KeyOne, KeyBe, KeyShift, KeyShift, KeyBe});
    EXPECT_EQ(Text(), Cells({')', Be, '1', Be, Be}));
    EXPECT_EQ(Memory[ShiftByteAddress] & 1, 0);
}

TEST_F(FirmwareTest, HaltShowsHaltAndAKeyResumesWithTheLine)
{
    Run(20);
    PressAll({KeyOne, KeyTwo});
    HaltRequest = true;
    Run(1);
    const uint16_t stopped = CPC;
    Run(HoldSlices);
    static const char hex[] = "0123456789ABCDEF";
    const std::string pc = {hex[stopped >> 12], hex[stopped >> 8 & 15], hex[stopped >> 4 & 15], hex[stopped & 15]};
    EXPECT_EQ(Text(), "HALT    " + pc);
    EXPECT_NE(PSW & HaltModeBit, 0);
    EXPECT_TRUE(Lit(HaltIndicator));
    EXPECT_GE(CursorCell(), CellCount);

    Memory[ShiftByteAddress] |= 1; // resumed by typing "!": neither typed nor left as a shift
    Press(KeyZhe);
    EXPECT_EQ(PSW & HaltModeBit, 0);
    EXPECT_EQ(Text(), Cells("12"));
    EXPECT_EQ(CursorCell(), 2);
    EXPECT_FALSE(Lit(HaltIndicator));
    EXPECT_EQ(Memory[ShiftByteAddress] & 1, 0);
    Press(KeyThree);
    EXPECT_EQ(Text(), Cells("123"));
}

TEST_F(FirmwareTest, HaltKeyActsOnlyWhenReleased)
{
    Run(20);
    Press(KeyOne);
    KeyIndex1 = KeyHalt; // the mouse on HALT: the firmware sees a key, which does nothing
    Run(HoldSlices);
    EXPECT_EQ(Text(), Cells("1"));
    EXPECT_EQ(Digits(), "   1");
    KeyIndex1 = 0;
    HaltRequest = true; // released over the key
    Run(HoldSlices);
    EXPECT_EQ(Text().substr(0, 4), "HALT");
}

TEST_F(FirmwareTest, ClockStopsWhenIdleAndAKeyWakesIt)
{
    Run(20);
    int slices = 0;
    while ((ControlRegister.Word() & ControlRunning) && slices < 5000) {
        Run(1);
        ++slices;
    }
    ASSERT_EQ(ControlRegister.Word() & ControlRunning, 0) << "the clock never stopped";
    EXPECT_GT(slices, 300); // about four seconds of 100 slices
    EXPECT_TRUE(Lit(IdleIndicator));
    const uint16_t pc = PC.Word();
    Run(50);
    EXPECT_EQ(PC.Word(), pc);

    Press(KeyOne);
    EXPECT_EQ(ControlRegister.Word() & ControlRunning, ControlRunning);
    EXPECT_FALSE(Lit(IdleIndicator));
    EXPECT_EQ(Text(), Cells("1"));
}

TEST_F(FirmwareTest, StopKeyStopsTheClockOnceReleased)
{
    Run(20);
    KeyIndex1 = KeyStop;
    Run(HoldSlices);
    EXPECT_EQ(ControlRegister.Word() & ControlRunning, ControlRunning);
    KeyIndex1 = 0;
    Run(ReleaseSlices);
    EXPECT_EQ(ControlRegister.Word() & ControlRunning, 0);
    EXPECT_TRUE(Lit(IdleIndicator));
    Press(KeyOne);
    EXPECT_EQ(Text(), Cells("1"));
    EXPECT_FALSE(Lit(IdleIndicator));
}

TEST_F(FirmwareTest, HaltWhileStoppedComesWithTheWakingKey)
{
    Run(20);
    while (ControlRegister.Word() & ControlRunning)
        Run(10);
    HaltRequest = true;
    Run(10);
    EXPECT_EQ(Text(), Cells(Greeting));
    KeyIndex2 = KeyOne; // wakes the clock; the HALT comes first and this key resumes
    Run(HoldSlices);
    EXPECT_EQ(Text().substr(0, 4), "HALT");
    KeyIndex2 = 0;
    Run(ReleaseSlices);
    EXPECT_EQ(PSW & HaltModeBit, 0);
    EXPECT_EQ(Text(), Cells(Greeting));
}

TEST_F(FirmwareTest, LineAndHistorySurvivePowerOff)
{
    Run(20);
    PressAll({KeyOne, KeyEnter, KeyIns, KeyTwo, KeyThree, KeyLeft});
    PowerOn(); // RAM stays, as ram.bin carries it
    Run(20);
    EXPECT_EQ(Text(), Cells("23"));
    EXPECT_EQ(CursorCell(), 1);
    EXPECT_TRUE(Lit(InsIndicator));
    EXPECT_TRUE(Lit(MemoryIndicator));
    Press(KeyZero);
    EXPECT_EQ(Text(), Cells("203"));
    Press(KeyUp);
    EXPECT_EQ(Text(), Cells("1"));
}

TEST_F(FirmwareTest, StartsCleanWithoutAValidMarker)
{
    struct Damage {
        const char* name;
        uint16_t address;
        uint16_t value;
    };
    const Damage damages[] = {
        {"no marker", 0x2000, 0x0000},
        {"second half of the marker", 0x2002, 0x3700},
        {"line too long", 0x2004, 0x0041},
        {"cursor behind the line", 0x2006, 0x0004},
        {"too many entered lines", 0x2008, 0x0009},
        {"newest slot out of the ring", 0x200A, 0x0008},
        {"mode out of range", 0x200C, 0x0002},
        {"angle unit out of range", 0x2010, 0x0003},
        {"entered line too long", 0x2022, 0x0041},
    };
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.name);
        SetUp();
        Run(20);
        PressAll({KeyOne, KeyTwo, KeyThree});
        Memory[d.address] = uint8_t(d.value);
        Memory[d.address + 1] = uint8_t(d.value >> 8);
        PowerOn();
        Run(20);
        EXPECT_EQ(Text(), Cells(Greeting));
        PressAll({KeyZero, KeyUp});
        EXPECT_EQ(Text(), Cells("0"));
    }
}

struct TrapCase {
    uint16_t instruction;
    const char* message;
};

TEST_F(FirmwareTest, TrapsShowTheirVectorAndRestartWithTheLine)
{
    const TrapCase cases[] = {
        {0x0040, "TRAP 4  2402"}, // jmp r0
        {0x0007, "TRAP 10 2402"}, // reserved
        {0x000A, "TRAP 10 2402"}, // go outside HALT mode
        {0x0003, "TRAP 14 2402"}, // bpt
        {0x0004, "TRAP 20 2402"}, // iot
        {0x8800, "TRAP 30 2402"}, // emt
        {0x8900, "TRAP 34 2402"}, // trap
    };
    for (const TrapCase& c : cases) {
        SCOPED_TRACE(c.message);
        SetUp();
        Run(20);
        PressAll({KeyOne, KeyTwo});
        Memory[0x2400] = uint8_t(c.instruction);
        Memory[0x2401] = uint8_t(c.instruction >> 8);
        PC.SetWord(0x2400);
        Run(HoldSlices);
        EXPECT_EQ(Text(), c.message);
        EXPECT_TRUE(Lit(ErrorIndicator));
        Press(KeyZero); // starts the firmware again; not typed
        EXPECT_EQ(Text(), Cells("12"));
        EXPECT_EQ(CursorCell(), 2);
        EXPECT_FALSE(Lit(ErrorIndicator));
        EXPECT_LE(SP.Word(), 0x2800);
        EXPECT_GE(SP.Word(), 0x27C0);
    }
}

TEST_F(FirmwareTest, TrapWithTheStackInRomStillShows)
{
    Run(20);
    SP.SetWord(0x1000);
    Memory[0x2400] = 0x07;
    PC.SetWord(0x2400);
    Run(HoldSlices);
    EXPECT_EQ(Text().substr(0, 7), "TRAP 10");
    Press(KeyZero);
    EXPECT_EQ(Text(), Cells(Greeting)); // the line is empty: the greeting again
    EXPECT_GE(SP.Word(), 0x27C0);
}

} // namespace
} // namespace firmware
