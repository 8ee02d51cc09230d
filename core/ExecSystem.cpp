// HALT, WAIT, RTI, RTT, RESET and the instructions of the HALT mode (the firmware monitor's state,
// PSW bit 8, entered through the vector at 0x0078 with the interrupted PC and PSW in CPC and CPS).
#include "Exec.h"
#include "Vectors.h"

namespace {

constexpr unsigned FieldR5Increment = 0x15; // (R5)+
constexpr unsigned FieldR5Decrement = 0x25; // -(R5)
// RTI and RTT to this address or above enter HALT mode: nothing answers there, so the next fetch
// reads 0, a HALT.
constexpr uint16_t HaltModeReturnStart = 0xE000;

bool InHaltMode() { return (PSW & HaltModeBit) != 0; }

uint16_t ReturnFromInterrupt()
{
    SizeMask = 0xFFFE;
    const uint16_t pc = SourceOperand(FieldPop).Word() & 0xFFFE;
    PC.SetWord(pc);
    PSW = SourceOperand(FieldPop).Word();
    if (pc >= HaltModeReturnStart)
        PSW |= HaltModeBit;
    return 0;
}

void ResumeInterruptedProgram()
{
    PC.SetWord(CPC);
    PSW = CPS & uint16_t(~HaltModeBit);
}

} // namespace

// Also run by CpuStep for a HALT request. In HALT mode it overwrites CPC and CPS with the monitor's
// own state.
uint16_t Halt()
{
    CPC = PC.Word();
    CPS = PSW;
    PC.SetWord(ReadWordAt(HaltVector) & 0xFFFE);
    PSW = ReadWordAt(HaltVector + 2) | HaltModeBit;
    return 0;
}

// Only a HALT request or a reset ends the wait; a key press does not.
uint16_t Wait()
{
    WaitLatch = true;
    return 0;
}

uint16_t Rti() { return ReturnFromInterrupt(); }

// The latch keeps a T bit loaded here from trapping before the next instruction has run.
uint16_t Rtt()
{
    RttLatch = true;
    return ReturnFromInterrupt();
}

// Only the next step's cost shows it: registers, PSW, devices and latches are kept.
uint16_t ResetInstruction()
{
    ResetLatch = true;
    return 0;
}

uint16_t Go()
{
    if (!InHaltMode())
        return ReservedInstructionVector;
    ResumeInterruptedProgram();
    return 0;
}

// The latch makes the next step discard a HALT request, so one instruction always runs.
uint16_t StepInstruction()
{
    if (!InHaltMode())
        return ReservedInstructionVector;
    StepLatch = true;
    ResumeInterruptedProgram();
    return 0;
}

uint16_t Rsel()
{
    if (!InHaltMode())
        return ReservedInstructionVector;
    R0.SetWord(0);
    return 0;
}

uint16_t Rcpc()
{
    if (!InHaltMode())
        return ReservedInstructionVector;
    R0.SetWord(CPC);
    return 0;
}

uint16_t Rcps()
{
    if (!InHaltMode())
        return ReservedInstructionVector;
    R0.SetWord(CPS);
    return 0;
}

uint16_t Wcpc()
{
    if (!InHaltMode())
        return ReservedInstructionVector;
    CPC = R0.Word();
    return 0;
}

// The running PSW stays as it is; `go` or `step` loads the written one.
uint16_t Wcps()
{
    if (!InHaltMode())
        return ReservedInstructionVector;
    CPS = R0.Word();
    return 0;
}

// mfus and mtus reach the interrupted program's memory through R5 and leave the condition codes of
// CPS, not flags of their own.
uint16_t Mfus()
{
    if (!InHaltMode())
        return ReservedInstructionVector;
    SizeMask = 0xFFFE;
    ResolveOperand(FieldR5Increment);
    R0.SetWord(ReadLocation().Word());
    PSW = CPS | HaltModeBit;
    return 0;
}

uint16_t Mtus()
{
    if (!InHaltMode())
        return ReservedInstructionVector;
    SizeMask = 0xFFFE;
    ResolveOperand(FieldR5Decrement);
    WriteLocation().SetWord(R0.Word());
    PSW = CPS | HaltModeBit;
    return 0;
}
