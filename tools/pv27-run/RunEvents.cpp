#include "RunEvents.h"

#include <cstdio>

#include "core/Bus.h"
#include "core/Def.h"
#include "core/Vectors.h"

namespace {

// A read that leaves EffectiveAddress, which is the machine's, alone.
uint16_t ReadWord(uint16_t address) { return ReadLocationAt(address).Word(); }

std::string Hex4(uint16_t value)
{
    char text[8];
    std::snprintf(text, sizeof text, "%04X", value);
    return text;
}

// The vector an instruction word traps through by itself, else 0.
uint16_t OwnVector(uint16_t word)
{
    switch (word >> 8) {
    case 0x88:
        return EmtVector;
    case 0x89:
        return TrapVector;
    default:
        break;
    }
    if (word == 0x0003)
        return BptVector;
    if (word == 0x0004)
        return IotVector;
    return 0;
}

// What takes each vector, for the line.
const char* VectorCause(uint16_t vector)
{
    switch (vector) {
    case RegisterJumpVector:
        return "jmp or jsr to a register";
    case ReservedInstructionVector:
        return "reserved instruction";
    case BptVector:
        return "bpt or trace bit";
    case IotVector:
        return "iot";
    case EmtVector:
        return "emt";
    case TrapVector:
        return "trap";
    default:
        return "";
    }
}

} // namespace

uint16_t TrapVectorTaken(uint16_t psw, uint16_t sp, uint16_t word)
{
    if (SP.Word() != uint16_t(sp - 4))
        return 0;
    const auto fits = [](uint16_t vector) {
        return PC.Word() == (ReadWord(vector) & 0xFFFE) && PSW == ReadWord(uint16_t(vector + 2));
    };
    uint16_t vector = OwnVector(word);
    if (vector == 0 && (psw & FlagT))
        vector = BptVector;
    if (vector != 0)
        return fits(vector) ? vector : 0;
    for (const uint16_t candidate : {RegisterJumpVector, ReservedInstructionVector})
        if (fits(candidate))
            return candidate;
    return 0;
}

RunEvents::RunEvents(std::function<void(const std::string&)> report, const int64_t& tick)
    : report(std::move(report)), tick(tick)
{
}

void RunEvents::BeforeStep()
{
    pc = PC.Word();
    psw = PSW;
    sp = SP.Word();
    word = ReadWord(pc);
}

void RunEvents::AfterStep()
{
    const std::string when = "tick " + std::to_string(tick) + ": ";
    if (!(psw & HaltModeBit) && (PSW & HaltModeBit)) {
        ++halts;
        // The HALT instruction and the HALT key go through the vector; an rti or rtt to 0xE000 and
        // above enters HALT mode where it returns to.
        const bool throughVector = PC.Word() == (ReadWord(HaltVector) & 0xFFFE);
        report(when + "HALT mode entered at " + Hex4(pc) +
               (throughVector ? " through the vector at " + Hex4(HaltVector) : " by a return to " + Hex4(PC.Word())));
    } else if (const uint16_t vector = TrapVectorTaken(psw, sp, word)) {
        ++traps;
        report(when + "trap at " + Hex4(pc) + " through the vector at " + Hex4(vector) + " (" + VectorCause(vector) +
               ")");
    }
}
