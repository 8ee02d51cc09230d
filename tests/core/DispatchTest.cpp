// The derived dispatch against its definition, the decode tables: every one of the 65,536 words,
// from a set of random states, does exactly what ExecuteOpcode makes of it; plain words keep PC,
// the T bit and the latches; and the run loop gives what single steps give.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <random>
#include <vector>

#include "CycleMachine.h"
#include "core/Decoder.h"
#include "core/Dispatch.h"

namespace {

// Everything an instruction can change. RAM is the smallest (0x2000-0x27FF, with the two bytes
// after it that a word write at 0x27FF reaches); the ROM image cannot be written.
constexpr uint16_t RamEnd = 0x2802;

struct Snapshot {
    std::array<uint8_t, 16> registers{};
    uint16_t psw = 0, cpc = 0, cps = 0, effectiveAddress = 0, sizeMask = 0;
    uint16_t control = 0, writeOnly = 0, keyboard = 0;
    std::array<bool, 5> latches{};
    std::array<uint8_t, sizeof DisplayRam> display{};
    std::vector<uint8_t> ram;

    static Snapshot Take()
    {
        Snapshot s;
        std::memcpy(s.registers.data(), RegisterBytes, 16);
        s.psw = PSW;
        s.cpc = CPC;
        s.cps = CPS;
        s.effectiveAddress = EffectiveAddress;
        s.sizeMask = SizeMask;
        s.control = ControlRegister.Word();
        s.writeOnly = WriteOnlyRegister.Word();
        s.keyboard = KeyboardPort.Word();
        s.latches = {WaitLatch, HaltRequest, StepLatch, ResetLatch, RttLatch};
        std::memcpy(s.display.data(), DisplayRam, sizeof DisplayRam);
        s.ram.assign(Memory + RomEnd, Memory + RamEnd);
        return s;
    }

    void Restore() const
    {
        std::memcpy(RegisterBytes, registers.data(), 16);
        PSW = psw;
        CPC = cpc;
        CPS = cps;
        EffectiveAddress = effectiveAddress;
        SizeMask = sizeMask;
        ControlRegister.SetWord(control);
        WriteOnlyRegister.SetWord(writeOnly);
        KeyboardPort.SetWord(keyboard);
        WaitLatch = latches[0];
        HaltRequest = latches[1];
        StepLatch = latches[2];
        ResetLatch = latches[3];
        RttLatch = latches[4];
        std::memcpy(DisplayRam, display.data(), sizeof DisplayRam);
        std::memcpy(Memory + RomEnd, ram.data(), ram.size());
    }

    bool operator==(const Snapshot&) const = default;
};

// Random registers, half of them pointing into the RAM so that memory operands land there too,
// random PSW (T and the HALT-mode bit included) and random memory.
void RandomState(std::mt19937& random)
{
    cycle::FreshMachine();
    SetRamSize(MinRamSize);
    for (uint32_t i = 0; i < MemorySize; ++i)
        Memory[i] = uint8_t(random());
    for (unsigned n = 0; n < 8; ++n) {
        const uint16_t value = uint16_t(random());
        RegisterCell(n).SetWord(random() & 1 ? value : uint16_t(0x2000 + (value & 0x07FF)));
    }
    PSW = uint16_t(random());
    CPC = uint16_t(random());
    CPS = uint16_t(random());
    KeyIndex1 = int32_t(random() % 82);
    ControlRegister.SetWord(uint16_t(random()));
}

TEST(Dispatch, EveryWordDoesWhatTheTablesMakeOfIt)
{
    constexpr int States = 3;
    std::mt19937 random(0xD15A7C4u);
    int wrong = 0;
    for (int state = 0; state < States; ++state) {
        RandomState(random);
        // PC as CpuStep leaves it after the fetch: the word after the instruction.
        const Snapshot start = Snapshot::Take();
        for (uint32_t word = 0; word <= 0xFFFF; ++word) {
            start.Restore();
            Opcode = uint16_t(word);
            const uint16_t tableVector = ExecuteOpcode();
            const Snapshot byTables = Snapshot::Take();

            start.Restore();
            Opcode = uint16_t(word);
            const DecodedWord& decoded = DispatchTable[word];
            const uint16_t vector = decoded.Run();
            const Snapshot derived = Snapshot::Take();

            bool same = vector == tableVector && derived == byTables;
            if (decoded.Kind != StepKind::Other) {
                // What lets the run loop skip the end of the step: no vector, T and the latches as
                // they were, and PC where the kind says.
                const bool pcKept = derived.registers[14] == start.registers[14] &&
                                    derived.registers[15] == start.registers[15];
                const bool pcStaysEven = (start.registers[14] & 1) != 0 || (derived.registers[14] & 1) == 0;
                same = same && vector == 0 && (derived.psw & FlagT) == (start.psw & FlagT) &&
                       derived.latches == start.latches &&
                       (decoded.Kind == StepKind::Plain ? pcKept : pcStaysEven);
            }
            if (!same && ++wrong <= 10)
                ADD_FAILURE() << "word " << cycle::Hex(word) << " in state " << state;
        }
    }
    EXPECT_EQ(wrong, 0);
}

// The words the derived dispatch specialises are the ones with operand fields; the rest reach the
// tables' own handler, so no second handler can hide there.
TEST(Dispatch, UnspecialisedWordsRunTheTablesHandler)
{
    int specialised = 0;
    for (uint32_t word = 0; word <= 0xFFFF; ++word) {
        const Handler table = TableHandler(uint16_t(word));
        if (DispatchTable[word].Run != table)
            ++specialised;
        else
            EXPECT_NE(DispatchTable[word].Kind, StepKind::Plain) << cycle::Hex(word);
    }
    // MOV through SUB and their byte forms alone are 12 x 4096 words.
    EXPECT_GT(specialised, 12 * 4096);
}

TEST(Dispatch, StepKinds)
{
    constexpr StepKind Plain = StepKind::Plain, Flow = StepKind::Flow, Other = StepKind::Other;
    struct Case {
        uint16_t word;
        StepKind kind;
    } const cases[] = {
        {0x1042, Plain}, // mov r1,r2
        {0x1442, Plain}, // mov (r1)+,r2
        {0x15C2, Flow},  // mov #n,r2: PC steps past the immediate word
        {0x1047, Other}, // mov r1,pc
        {0x1C42, Flow},  // mov x(r1),r2: index word through PC
        {0x11C2, Flow},  // mov pc,r2: reads PC only
        {0x15C7, Other}, // mov #n,pc
        {0x6102, Plain}, // add r4,r2
        {0x0A80, Plain}, // inc r0
        {0x0A87, Other}, // inc pc
        {0x0BC7, Other}, // tst pc: an operand of R7 in mode 0, whatever the instruction
        {0x7097, Flow},  // mul #5,r2
        {0x7080, Plain}, // mul r0,r2
        {0x7180, Other}, // mul r0,sp: the pair is SP and PC
        {0x75C0, Other}, // ash r0,pc
        {0x7900, Plain}, // xor r4,r0
        {0x0402, Flow},  // bge
        {0x0102, Flow},  // br
        {0x7F15, Flow},  // sob r4
        {0x7FC3, Other}, // sob pc: counts PC down to an odd address
        {0x0085, Flow},  // rts r5: PC from R5, made even
        {0x0087, Other}, // rts pc: PC popped as it stands
        {0x0D02, Flow},  // mark 2
        {0x09F7, Other}, // jsr pc,x(pc)
        {0x0057, Other}, // jmp (pc)+
        {0x0000, Other}, // halt
        {0x0002, Other}, // rti
        {0x8800, Other}, // emt
        {0x8D00, Plain}, // mtps r0: the T bit stays
        {0x8D17, Flow},  // mtps #n
    };
    for (const Case& c : cases)
        EXPECT_EQ(DispatchTable[c.word].Kind, c.kind) << cycle::Hex(c.word);
}

// From random machines with every kind of word in memory, n steps of the run loop end exactly where
// n calls of CpuStep end.
TEST(Dispatch, RunLoopMatchesSingleSteps)
{
    std::mt19937 random(0x5EED0027u + 1);
    for (int round = 0; round < 200; ++round) {
        RandomState(random);
        SetRamSize(MaxRamSize); // RamTop 0xDFFF
        ControlRegister.SetWord(uint16_t(0x0400 | (random() & 0x0800)));
        PSW &= uint16_t(~(round % 4 == 0 ? 0 : FlagT)); // tracing in a quarter of the rounds
        std::vector<uint8_t> memory(Memory, Memory + sizeof Memory);
        const Snapshot start = Snapshot::Take();
        const int steps = 1 + int(random() % 5000);

        for (int i = 0; i < steps; ++i)
            CpuStep();
        const Snapshot stepped = Snapshot::Take();
        const std::vector<uint8_t> steppedMemory(Memory, Memory + sizeof Memory);

        std::memcpy(Memory, memory.data(), memory.size());
        start.Restore();
        CpuRunSteps(steps);
        ASSERT_TRUE(Snapshot::Take() == stepped) << "round " << round;
        ASSERT_TRUE(std::memcmp(steppedMemory.data(), Memory, sizeof Memory) == 0) << "round " << round;
    }
}

} // namespace
