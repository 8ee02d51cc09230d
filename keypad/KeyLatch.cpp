#include "KeyLatch.h"

#include "Keys.h"
#include "core/Cpu.h"
#include "core/Def.h"

#include <deque>

namespace KeyLatch {

namespace {

struct Change {
    int32_t Key; // 0: up
    uint8_t Mask;
};

// What one source's key does: the key the firmware sees is KeyIndex1 or KeyIndex2 itself; since is
// the device time since it last changed (at least MinHoldUnits when idle).
struct Latch {
    std::deque<Change> waiting;
    int64_t since = MinHoldUnits;
    int32_t held = 0;    // the user's key
    int32_t applied = 0; // what the latch last gave the firmware
};

Latch latches[2];

int32_t& Shown(Source source) { return source == Mouse ? KeyIndex1 : KeyIndex2; }

// A key set from outside (a reset, a loaded state, a test) ends whatever the latch had waiting.
Latch& Synced(Source source)
{
    Latch& latch = latches[source];
    if (latch.applied != Shown(source))
        latch = Latch{{}, MinHoldUnits, Shown(source), Shown(source)};
    return latch;
}

void Apply(Source source, const Change& change)
{
    Shown(source) = change.Key;
    if (change.Mask)
        Memory[ShiftByteAddress] |= change.Mask;
    latches[source].applied = change.Key;
    latches[source].since = 0;
}

// The last key asked for on source: the last waiting change, else what the firmware sees.
int32_t Last(Source source)
{
    const Latch& latch = latches[source];
    return latch.waiting.empty() ? Shown(source) : latch.waiting.back().Key;
}

void Ask(Source source, const Change& change)
{
    Latch& latch = Synced(source);
    latch.held = change.Key;
    if (Last(source) == change.Key) {
        // The same key again (a repeat): nothing changes for the firmware but its shift bit.
        if (latch.waiting.empty() && change.Mask)
            Memory[ShiftByteAddress] |= change.Mask;
        else if (!latch.waiting.empty())
            latch.waiting.back().Mask |= change.Mask;
        return;
    }
    if (latch.waiting.empty() && latch.since >= MinHoldUnits)
        Apply(source, change);
    else
        latch.waiting.push_back(change);
}

} // namespace

void Press(Source source, int32_t key, uint8_t shiftMask) { Ask(source, {key, shiftMask}); }

void Release(Source source) { Ask(source, {0, 0}); }

void ReleaseNow(Source source)
{
    latches[source] = Latch{};
    Shown(source) = 0;
}

int32_t Held(Source source) { return Synced(source).held; }

bool Waiting(Source source)
{
    const Latch& latch = Synced(source);
    return !latch.waiting.empty() || latch.since < MinHoldUnits;
}

void Advance(int64_t units)
{
    for (Source source : {Mouse, Keyboard}) {
        Latch& latch = Synced(source);
        latch.since = latch.since > MinHoldUnits - units ? MinHoldUnits : latch.since + units;
        if (latch.since >= MinHoldUnits && !latch.waiting.empty()) {
            Apply(source, latch.waiting.front());
            latch.waiting.pop_front();
        }
    }
}

void Clear()
{
    for (Source source : {Mouse, Keyboard}) {
        latches[source] = Latch{};
        Shown(source) = 0;
    }
}

void RunSlice(const std::function<void()>& showDebugWindow)
{
    const bool runs = SkipTicks <= 0 && !EmulationPaused && CpuSpeed > 0;
    ::RunSlice(showDebugWindow);
    if (runs)
        Advance(CpuSpeed);
}

} // namespace KeyLatch
