#include "CallStack.h"

#include "MachinePeek.h"
#include "core/Def.h"
#include "core/Vectors.h"

namespace {

// At most this many frames are kept: a program that calls without returning (a jump out of a
// routine that never pops) would otherwise grow the list without end; the oldest go first.
constexpr size_t MostFrames = 4096;

} // namespace

void CallTracker::AfterStep(const StepPreview& preview, uint16_t pswBefore)
{
    const uint16_t sp = SP.Word();
    const uint16_t psw = PSW;
    const bool wasHaltMode = pswBefore & HaltModeBit;
    const bool haltMode = psw & HaltModeBit;

    // Leaving HALT mode drops the monitor's frames and the HALT frame itself.
    if (wasHaltMode && !haltMode) {
        while (!frames.empty()) {
            const bool halt = frames.back().What == StackFrame::Kind::HaltMode;
            frames.pop_back();
            if (halt)
                break;
        }
    }
    // Frames whose pushed words lie below SP have been popped; a HALT frame pushes nothing and
    // shields the program's frames below it from the monitor's stack.
    const bool trapped = preview.Vector != 0;
    const uint16_t spBeforeTrap = trapped ? uint16_t(sp + 4) : sp;
    while (!frames.empty() && frames.back().What != StackFrame::Kind::HaltMode &&
           frames.back().StackPointer < spBeforeTrap)
        frames.pop_back();

    auto push = [this](StackFrame f) {
        if (frames.size() >= MostFrames)
            frames.erase(frames.begin());
        frames.push_back(f);
    };
    // A trace trap after a JSR or HALT still leaves the call made or HALT mode entered: their
    // frames lie under the trap's.
    if (preview.Instruction == Op::Jsr && preview.Vector != RegisterJumpVector)
        push({StackFrame::Kind::Call, preview.Target, preview.Pc, preview.ReturnAddress, spBeforeTrap, 0});
    const bool halted = preview.Instruction == Op::Halt || (haltMode && !trapped);
    if (!wasHaltMode && halted)
        push({StackFrame::Kind::HaltMode, uint16_t(PeekWord(HaltVector) & 0xFFFE), preview.Pc, CPC, sp, HaltVector});
    // What RTI will return to is the word the trap entry pushed.
    if (trapped)
        push({StackFrame::Kind::Trap, PC.Word(), preview.Pc, PeekWord(sp), sp, preview.Vector});
}
