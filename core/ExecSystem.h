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
    c.mask = 0xFFFE;
    c.Write(ResolvePush(c) & 0xFFFE).SetWord(c.Psw());
    c.Write(ResolvePush(c)).SetWord(c.pc);
    const uint16_t address = vector & 0xFFFE;
    c.pc = c.ReadWord(address) & 0xFFFE;
    c.SetPsw(c.ReadWord(uint16_t(address + 2)));
}

// Also run by the step for a HALT request. In HALT mode it overwrites CPC and CPS with the
// monitor's own state.
[[gnu::always_inline]] inline uint16_t Halt(Core& c)
{
    CPC = c.pc;
    CPS = c.Psw();
    c.pc = c.ReadWord(HaltVector) & 0xFFFE;
    c.SetPsw(c.ReadWord(HaltVector + 2) | HaltModeBit);
    return 0;
}

// Only a HALT request or a reset ends the wait; a key press does not.
[[gnu::always_inline]] inline uint16_t Wait(Core&)
{
    WaitLatch = true;
    return 0;
}

[[gnu::always_inline]] inline uint16_t Rti(Core& c) { return exec::ReturnFromInterrupt(c); }

// The latch keeps a T bit loaded here from trapping before the next instruction has run.
[[gnu::always_inline]] inline uint16_t Rtt(Core& c)
{
    RttLatch = true;
    return exec::ReturnFromInterrupt(c);
}

// Only the next step's cost shows it: registers, PSW, devices and latches are kept.
[[gnu::always_inline]] inline uint16_t ResetInstruction(Core&)
{
    ResetLatch = true;
    return 0;
}

// The HALT-mode instructions, which outside HALT mode are reserved.
template <class Body>
[[gnu::always_inline]] inline uint16_t InHaltModeOnly(Core& c, Body body)
{
    if (!exec::InHaltMode(c))
        return ReservedInstructionVector;
    body();
    return 0;
}

[[gnu::always_inline]] inline uint16_t Go(Core& c)
{
    return InHaltModeOnly(c, [&c] { exec::ResumeInterruptedProgram(c); });
}

// The latch makes the next step discard a HALT request, so one instruction always runs.
[[gnu::always_inline]] inline uint16_t StepInstruction(Core& c)
{
    return InHaltModeOnly(c, [&c] {
        StepLatch = true;
        exec::ResumeInterruptedProgram(c);
    });
}

[[gnu::always_inline]] inline uint16_t Rsel(Core& c)
{
    return InHaltModeOnly(c, [&c] { c.r[0] = 0; });
}
[[gnu::always_inline]] inline uint16_t Rcpc(Core& c)
{
    return InHaltModeOnly(c, [&c] { c.r[0] = CPC; });
}
[[gnu::always_inline]] inline uint16_t Rcps(Core& c)
{
    return InHaltModeOnly(c, [&c] { c.r[0] = CPS; });
}
[[gnu::always_inline]] inline uint16_t Wcpc(Core& c)
{
    return InHaltModeOnly(c, [&c] { CPC = c.r[0]; });
}
// The running PSW stays as it is; `go` or `step` loads the written one.
[[gnu::always_inline]] inline uint16_t Wcps(Core& c)
{
    return InHaltModeOnly(c, [&c] { CPS = c.r[0]; });
}

// mfus and mtus reach the interrupted program's memory through R5 and leave the condition codes of
// CPS, not flags of their own.
[[gnu::always_inline]] inline uint16_t Mfus(Core& c)
{
    return InHaltModeOnly(c, [&c] {
        c.r[0] = c.Read(ResolveClass<OperandClassOf(exec::FieldR5Increment)>(c, 5, 0xFFFE)).Word();
        c.SetPsw(CPS | HaltModeBit);
    });
}

[[gnu::always_inline]] inline uint16_t Mtus(Core& c)
{
    return InHaltModeOnly(c, [&c] {
        c.Write(ResolveClass<OperandClassOf(exec::FieldR5Decrement)>(c, 5, 0xFFFE)).SetWord(c.r[0]);
        c.SetPsw(CPS | HaltModeBit);
    });
}

// The software traps and every reserved encoding. The low byte of EMT and TRAP is left for the trap
// handler to read from the instruction.
[[gnu::always_inline]] inline uint16_t Reserved(Core&) { return ReservedInstructionVector; }
[[gnu::always_inline]] inline uint16_t Bpt(Core&) { return BptVector; }
[[gnu::always_inline]] inline uint16_t Iot(Core&) { return IotVector; }
[[gnu::always_inline]] inline uint16_t Emt(Core&) { return EmtVector; }
[[gnu::always_inline]] inline uint16_t Trap(Core&) { return TrapVector; }

// FADD, FSUB, FMUL and FDIV (0x7A00-0x7A1F) mark bit 8 in the status word that the trap pushes;
// the rest of the block traps like any reserved instruction.
[[gnu::always_inline]] inline uint16_t FloatingPoint(Core& c)
{
    if ((c.opcode & 0x00E0) == 0)
        c.bits |= HaltModeBit;
    return ReservedInstructionVector;
}

// 0x00A0-0x00AF and 0x00B0-0x00BF.
[[gnu::always_inline]] inline uint16_t ClearCc(Core& c)
{
    c.SetPsw(c.Psw() & uint16_t(~(c.opcode & 0x000F)));
    return 0;
}
[[gnu::always_inline]] inline uint16_t SetCc(Core& c)
{
    c.SetPsw(c.Psw() | (c.opcode & 0x000F));
    return 0;
}
