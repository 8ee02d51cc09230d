// HALT, WAIT, RTI, RTT, RESET, the instructions of the HALT mode (the firmware monitor's state, PSW
// bit 8, entered through the vector at 0x0078 with the interrupted PC and PSW in CPC and CPS), the
// software traps, the condition-code operators and the trap entry. The traps and every reserved
// encoding only name their vector; the step does the trap entry.
#pragma once

#include "Exec.h"
#include "Vectors.h"

namespace exec {

constexpr unsigned FieldR5Increment = 0x15; // (R5)+
constexpr unsigned FieldR5Decrement = 0x25; // -(R5)
// RTI and RTT to this address or above enter HALT mode: nothing answers there, so the next fetch
// reads 0, a HALT.
constexpr uint16_t HaltModeReturnStart = 0xE000;

[[gnu::always_inline]] inline bool InHaltMode(const Core& c) { return (c.bits & HaltModeBit) != 0; }

[[gnu::always_inline]] inline uint16_t ReturnFromInterrupt(Core& c)
{
    const uint16_t pc = Pop(c) & 0xFFFE;
    c.pc = pc;
    c.SetPsw(Pop(c));
    if (pc >= HaltModeReturnStart)
        c.bits |= HaltModeBit;
    return 0;
}

[[gnu::always_inline]] inline void ResumeInterruptedProgram(Core& c)
{
    c.pc = CPC;
    c.SetPsw(CPS & uint16_t(~HaltModeBit));
}

} // namespace exec

// Pushes PSW and PC and loads both from vector v. Pushes into ROM or above RamTop are lost; the trap
// still goes on through the vector.
[[gnu::always_inline]] inline void TrapEntry(Core& c, uint16_t vector)
{
    SizeMask = WordSizeMask;
    c.Write(ResolvePush(c) & 0xFFFE).SetWord(c.Psw());
    c.Write(ResolvePush(c)).SetWord(c.pc);
    const uint16_t address = vector & 0xFFFE;
    c.pc = c.ReadWord(address) & 0xFFFE;
    c.SetPsw(c.ReadWord(uint16_t(address + 2)));
}

// Also run by the step for a HALT request. In HALT mode it overwrites CPC and CPS with the
// monitor's own state.
template <>
struct Instruction<Op::Halt> {
    static constexpr Effects effects{.changesLatchesOrT = true};
    [[gnu::always_inline]] static uint16_t Run(Core& c)
    {
        CPC = c.pc;
        CPS = c.Psw();
        c.pc = c.ReadWord(HaltVector) & 0xFFFE;
        c.SetPsw(c.ReadWord(HaltVector + 2) | HaltModeBit);
        return 0;
    }
};

// Only a HALT request or a reset ends the wait; a key press does not.
template <>
struct Instruction<Op::Wait> {
    static constexpr Effects effects{.changesLatchesOrT = true};
    [[gnu::always_inline]] static uint16_t Run(Core&)
    {
        WaitLatch = true;
        return 0;
    }
};

template <>
struct Instruction<Op::Rti> {
    static constexpr Effects effects{.changesLatchesOrT = true};
    [[gnu::always_inline]] static uint16_t Run(Core& c) { return exec::ReturnFromInterrupt(c); }
};

// The latch keeps a T bit loaded here from trapping before the next instruction has run.
template <>
struct Instruction<Op::Rtt> {
    static constexpr Effects effects{.changesLatchesOrT = true};
    [[gnu::always_inline]] static uint16_t Run(Core& c)
    {
        RttLatch = true;
        return exec::ReturnFromInterrupt(c);
    }
};

// Only the next step's cost shows it: registers, PSW, devices and latches are kept.
template <>
struct Instruction<Op::ResetInstruction> {
    static constexpr Effects effects{.changesLatchesOrT = true};
    [[gnu::always_inline]] static uint16_t Run(Core&)
    {
        ResetLatch = true;
        return 0;
    }
};

// The HALT-mode instructions, which outside HALT mode are reserved.
template <class Body>
[[gnu::always_inline]] inline uint16_t InHaltModeOnly(Core& c, Body body)
{
    if (!exec::InHaltMode(c))
        return ReservedInstructionVector;
    body(c);
    return 0;
}

template <>
struct Instruction<Op::Go> {
    static constexpr Effects effects{.changesLatchesOrT = true};
    [[gnu::always_inline]] static uint16_t Run(Core& c)
    {
        return InHaltModeOnly(c, [](Core& core) { exec::ResumeInterruptedProgram(core); });
    }
};

// The latch makes the next step discard a HALT request, so one instruction always runs.
template <>
struct Instruction<Op::StepInstruction> {
    static constexpr Effects effects{.changesLatchesOrT = true};
    [[gnu::always_inline]] static uint16_t Run(Core& c)
    {
        return InHaltModeOnly(c, [](Core& core) {
            StepLatch = true;
            exec::ResumeInterruptedProgram(core);
        });
    }
};

template <>
struct Instruction<Op::Rsel> {
    static constexpr Effects effects{};
    [[gnu::always_inline]] static uint16_t Run(Core& c)
    {
        return InHaltModeOnly(c, [](Core& core) { core.r[0] = 0; });
    }
};
template <>
struct Instruction<Op::Rcpc> {
    static constexpr Effects effects{};
    [[gnu::always_inline]] static uint16_t Run(Core& c)
    {
        return InHaltModeOnly(c, [](Core& core) { core.r[0] = CPC; });
    }
};
template <>
struct Instruction<Op::Rcps> {
    static constexpr Effects effects{};
    [[gnu::always_inline]] static uint16_t Run(Core& c)
    {
        return InHaltModeOnly(c, [](Core& core) { core.r[0] = CPS; });
    }
};
template <>
struct Instruction<Op::Wcpc> {
    static constexpr Effects effects{};
    [[gnu::always_inline]] static uint16_t Run(Core& c)
    {
        return InHaltModeOnly(c, [](Core& core) { CPC = core.r[0]; });
    }
};
// The running PSW stays as it is; `go` or `step` loads the written one.
template <>
struct Instruction<Op::Wcps> {
    static constexpr Effects effects{};
    [[gnu::always_inline]] static uint16_t Run(Core& c)
    {
        return InHaltModeOnly(c, [](Core& core) { CPS = core.r[0]; });
    }
};

// mfus and mtus reach the interrupted program's memory through R5 and leave the condition codes of
// CPS, not flags of their own.
template <>
struct Instruction<Op::Mfus> {
    static constexpr Effects effects{.changesLatchesOrT = true};
    [[gnu::always_inline]] static uint16_t Run(Core& c)
    {
        return InHaltModeOnly(c, [](Core& core) {
            core.r[0] = core.Read(ResolveClass<OperandClassOf(exec::FieldR5Increment)>(core, 5, WordSizeMask)).Word();
            core.SetPsw(CPS | HaltModeBit);
        });
    }
};

template <>
struct Instruction<Op::Mtus> {
    static constexpr Effects effects{.writesMemory = true, .changesLatchesOrT = true};
    [[gnu::always_inline]] static uint16_t Run(Core& c)
    {
        return InHaltModeOnly(c, [](Core& core) {
            core.Write(ResolveClass<OperandClassOf(exec::FieldR5Decrement)>(core, 5, WordSizeMask)).SetWord(core.r[0]);
            core.SetPsw(CPS | HaltModeBit);
        });
    }
};

// The software traps and every reserved encoding. The low byte of EMT and TRAP is left for the trap
// handler to read from the instruction.
template <uint16_t Vector>
struct TrapThrough {
    static constexpr Effects effects{};
    [[gnu::always_inline]] static uint16_t Run(Core&) { return Vector; }
};
// clang-format off
template <> struct Instruction<Op::Reserved> : TrapThrough<ReservedInstructionVector> {};
template <> struct Instruction<Op::Bpt> : TrapThrough<BptVector> {};
template <> struct Instruction<Op::Iot> : TrapThrough<IotVector> {};
template <> struct Instruction<Op::Emt> : TrapThrough<EmtVector> {};
template <> struct Instruction<Op::Trap> : TrapThrough<TrapVector> {};
// clang-format on

// FADD, FSUB, FMUL and FDIV (0x7A00-0x7A1F) mark bit 8 in the status word that the trap pushes;
// the rest of the block traps like any reserved instruction.
template <>
struct Instruction<Op::FloatingPoint> {
    static constexpr Effects effects{};
    [[gnu::always_inline]] static uint16_t Run(Core& c)
    {
        if ((c.opcode & 0x00E0) == 0)
            c.bits |= HaltModeBit;
        return ReservedInstructionVector;
    }
};

// 0x00A0-0x00AF and 0x00B0-0x00BF.
template <>
struct Instruction<Op::ClearCc> {
    static constexpr Effects effects{};
    [[gnu::always_inline]] static uint16_t Run(Core& c)
    {
        c.SetPsw(c.Psw() & uint16_t(~(c.opcode & 0x000F)));
        return 0;
    }
};
template <>
struct Instruction<Op::SetCc> {
    static constexpr Effects effects{};
    [[gnu::always_inline]] static uint16_t Run(Core& c)
    {
        c.SetPsw(c.Psw() | (c.opcode & 0x000F));
        return 0;
    }
};
