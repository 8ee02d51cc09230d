// The call stack as the processor built it: a frame for every JSR, trap entry and entry into HALT
// mode that was executed, removed again when the stack words it pushed are popped (RTS, MARK,
// RTI, RTT, or any other instruction that moves SP above them) or, for HALT mode, when the
// monitor resumes the program.
#pragma once

#include "StepPreview.h"

#include <cstdint>
#include <vector>

struct StackFrame {
    enum class Kind : uint8_t { Call,
                                Trap,
                                HaltMode };
    Kind What = Kind::Call;
    uint16_t Routine = 0;       // where the frame's code starts: the JSR target, the handler
    uint16_t CallSite = 0;      // the JSR, the trapping instruction, or where HALT mode stopped the program
    uint16_t ReturnAddress = 0; // where RTS or RTI goes back to (for HALT mode: CPC)
    uint16_t StackPointer = 0;  // SP after the frame's pushes (unused for HALT mode)
    uint16_t Vector = 0;        // Trap: the vector; HaltMode: 0x78
};

class CallTracker {
public:
    // After a step that executed preview's instruction; before is the PSW before it.
    void AfterStep(const StepPreview& preview, uint16_t pswBefore);
    // Innermost frame last.
    const std::vector<StackFrame>& Frames() const { return frames; }
    void Clear() { frames.clear(); }
    void Set(std::vector<StackFrame> f) { frames = std::move(f); }

private:
    std::vector<StackFrame> frames;
};
