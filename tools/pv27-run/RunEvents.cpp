#include "RunEvents.h"

#include <cstdio>

#include "core/Bus.h"
#include "core/Def.h"
#include "core/Vectors.h"

namespace {

std::string Hex4(uint16_t value)
{
    char text[8];
    std::snprintf(text, sizeof text, "%04X", value);
    return text;
}

// What takes each vector, for the line.
const char* VectorCause(uint16_t vector, bool traceTrap)
{
    switch (vector) {
    case RegisterJumpVector:
        return "jmp or jsr to a register";
    case ReservedInstructionVector:
        return "reserved instruction";
    case BptVector:
        return traceTrap ? "trace bit" : "bpt";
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

RunEvents::RunEvents(std::function<void(const std::string&)> report, const int64_t& tick)
    : report(std::move(report)), tick(tick)
{
}

void RunEvents::BeforeStep()
{
    preview = PreviewStep();
    pc = PC.Word();
    psw = PSW;
}

void RunEvents::AfterStep()
{
    const std::string when = "tick " + std::to_string(tick) + ": ";
    if (!(psw & HaltModeBit) && (PSW & HaltModeBit)) {
        ++halts;
        // The HALT instruction and the HALT key go through the vector; an rti or rtt to 0xE000 and
        // above enters HALT mode where it returns to.
        const bool throughVector = preview.Instruction == Op::Halt;
        report(when + "HALT mode entered at " + Hex4(pc) +
               (throughVector ? " through the vector at " + Hex4(HaltVector) : " by a return to " + Hex4(PC.Word())));
    } else if (preview.Executes && preview.Vector != 0) {
        ++traps;
        report(when + "trap at " + Hex4(preview.Pc) + " through the vector at " + Hex4(preview.Vector) + " (" +
               VectorCause(preview.Vector, preview.TraceTrap) + ")");
    }
}
