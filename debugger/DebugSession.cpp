/*
 * Runs the machine for the debugger, decides where it stops and keeps a history to go back
 * through. The history is a timeline of full images and of input changes; cursor is the first
 * record not yet applied, so records behind it are replayed as the run reaches their steps. Going
 * back restores an image and executes forward again silently. Public runs are bracketed by Sync,
 * which records what was changed from outside since the last run, and EndSync, which remembers the
 * state to compare with next time.
 */
#include "DebugSession.h"

#include "Numbers.h"
#include "ProcessorState.h"
#include "Symbols.h"
#include "core/Cpu.h"
#include "core/Def.h"
#include "core/Vectors.h"

#include <algorithm>

namespace {

constexpr int64_t Most = std::numeric_limits<int64_t>::max();

bool IsCallLike(Op op) { return op == Op::Jsr || op == Op::Emt || op == Op::Trap || op == Op::Iot || op == Op::Bpt; }

} // namespace

std::string StopText(const StopReason& r)
{
    const std::string pc = WordToText(r.Pc, '0');
    switch (r.Kind) {
    case StopKind::None: return "running";
    case StopKind::Breakpoint:
        // Id 0 stands for the single break address given to Forward as oldBreak, which has no
        // entry in the list.
        return r.Id == 0 ? "breakpoint at " + pc : "breakpoint " + std::to_string(r.Id) + " at " + pc;
    case StopKind::Watchpoint:
        return "watchpoint " + std::to_string(r.Id) + ": " + (r.Write ? "write of " : "read of ") +
               WordToText(r.Address, '0') + " (PC " + pc + ")";
    case StopKind::Trap: return "trap through " + WordToText(r.Address, '0') + " (PC " + pc + ")";
    case StopKind::HaltMode: return "HALT mode entered (PC " + pc + ")";
    case StopKind::Wait: return "WAIT (PC " + pc + ")";
    case StopKind::StepDone: return "stopped at " + pc;
    case StopKind::TraceCount: return "trace count done at " + pc;
    case StopKind::NoFrame: return "no routine to step out of";
    case StopKind::HistoryStart: return "start of the history at " + pc;
    }
    return "";
}

DebugSession::DebugSession() = default;
DebugSession::~DebugSession() = default;

// Append adds this figure and Evict and DropFuture subtract it, so a stored record's frames must
// not change capacity.
size_t DebugSession::RecordBytes(const Record& r)
{
    return sizeof(Record) + (r.Image ? r.Image->Bytes() : 0) + r.Frames.capacity() * sizeof(StackFrame);
}

// Whether every step needs looking at. When false, Forward lets the processor run whole stretches
// at once, so a new feature that must see each step has to be added here.
bool DebugSession::Watched() const
{
    return tracking || !breakpoints.Empty() || !watchpoints.Empty() || stops.Trap || stops.HaltMode ||
           stops.Wait || Pursuing() || RunObserver != nullptr;
}

// ---- history ----

void DebugSession::StartHistory()
{
    presentStep = now.Step;
    timeline.clear();
    cursor = 0;
    historyBytes = 0;
    AppendImage();
}

void DebugSession::ClearHistory()
{
    timeline.clear();
    cursor = 0;
    historyBytes = 0;
    // Makes the next Sync start a new history and not compare with an old shadow.
    synced = false;
}

void DebugSession::SetHistoryLimit(size_t bytes)
{
    historyLimit = bytes;
    Evict();
}

Moment DebugSession::HistoryStart() const { return timeline.empty() ? now : timeline.front().At; }

// Cuts off the records still to be replayed: once the machine was changed from outside at this
// step, they no longer follow from its state.
void DebugSession::DropFuture()
{
    presentStep = now.Step;
    while (timeline.size() > cursor) {
        historyBytes -= RecordBytes(timeline.back());
        timeline.pop_back();
    }
}

void DebugSession::Append(Record record)
{
    historyBytes += RecordBytes(record);
    timeline.push_back(std::move(record));
    // A new record describes the state the machine is already in, so it counts as applied. Evict
    // needs the cursor up to date.
    cursor = timeline.size();
    Evict();
}

void DebugSession::AppendImage()
{
    Record r;
    r.At = now;
    r.Image = std::make_unique<MachineImage>();
    r.Image->Capture();
    r.Frames = tracker.Frames();
    lastImageUnits = now.Units;
    Append(std::move(r));
}

// The oldest records go first, an image with everything up to the next image, so that the
// history always starts with an image; the newest image stays.
void DebugSession::Evict()
{
    while (historyBytes > historyLimit) {
        size_t next = 1;
        while (next < timeline.size() && !timeline[next].Image)
            ++next;
        // Stops when no second image exists or when the cursor lies inside the stretch to be
        // dropped, even if the limit is still exceeded. For image, input, input, image with the
        // cursor at the end, next is 3: three records go and the cursor moves back by 3.
        if (next >= timeline.size() || next > cursor)
            return;
        for (size_t i = 0; i < next; ++i) {
            historyBytes -= RecordBytes(timeline.front());
            timeline.pop_front();
        }
        cursor -= next;
    }
}

void DebugSession::Sync()
{
    if (historyLimit == 0)
        return;
    probe.Capture();
    if (timeline.empty() || !synced || probe.RamSizeAtCapture() != shadow.RamSizeAtCapture()) {
        StartHistory();
        return;
    }
    // Anything changed besides the inputs needs a full image; a change of the inputs alone is kept
    // below as a small record.
    if (!probe.SameButInput(shadow)) {
        DropFuture();
        AppendImage();
        return;
    }
    if (shadow.Held(KeyIndex1) != KeyIndex1 || shadow.Held(KeyIndex2) != KeyIndex2 ||
        shadow.Held(HaltRequest) != HaltRequest) {
        DropFuture();
        Record r;
        r.At = now;
        r.Key1 = KeyIndex1;
        r.Key2 = KeyIndex2;
        r.Halt = HaltRequest;
        Append(std::move(r));
    }
}

// Needed after each run: without a fresh shadow, the run's own work would look like a change from
// outside at the next Sync and cut off the future.
void DebugSession::EndSync()
{
    if (historyLimit == 0)
        return;
    shadow.Capture();
    synced = true;
}

// An image brings back machine, call frames and counters together. An input record sets only the
// inputs and leaves now alone, so it is right only when the machine already stands at its step.
void DebugSession::RestoreRecord(size_t index)
{
    const Record& r = timeline[index];
    if (r.Image) {
        r.Image->Restore();
        tracker.Set(r.Frames);
        now = r.At;
        lastImageUnits = r.At.Units;
    } else {
        KeyIndex1 = r.Key1;
        KeyIndex2 = r.Key2;
        HaltRequest = r.Halt;
    }
}

// Everything recorded for the present step is part of the machine at it.
void DebugSession::ApplyDueRecords()
{
    while (cursor < timeline.size() && timeline[cursor].At.Step <= now.Step) {
        RestoreRecord(cursor);
        ++cursor;
    }
}

void DebugSession::MaybeSnapshot()
{
    presentStep = std::max(presentStep, now.Step);
    // While records lie ahead this is a replay, and the images of that stretch exist already.
    if (historyLimit == 0 || cursor < timeline.size())
        return;
    if (now.Units - lastImageUnits >= SnapshotUnits)
        AppendImage();
}

// Relies on the records being in step order and on the first one being an image, which is what
// index 0 means when the loop finds nothing later.
size_t DebugSession::SnapshotBefore(int64_t step) const
{
    size_t found = 0;
    for (size_t i = 0; i < timeline.size() && timeline[i].At.Step <= step; ++i)
        if (timeline[i].Image)
            found = i;
    return found;
}

// Restores the nearest image at or before step and executes the rest. With images at steps 0 and
// 1000, GoTo(1200) restores the second and replays 200 steps. The upper bound is presentStep, so
// it also goes forward again after going back.
void DebugSession::GoTo(int64_t step)
{
    if (timeline.empty())
        return;
    step = std::clamp(step, timeline.front().At.Step, presentStep);
    const size_t index = SnapshotBefore(step);
    RestoreRecord(index);
    cursor = index + 1;
    ApplyDueRecords();
    Tally tally;
    // Silent steps count no hits, call no observer and cannot stop.
    while (now.Step < step)
        WatchedStep(true, tally);
}

// ---- running ----

StopReason DebugSession::CheckStops(const StepPreview& preview, uint16_t pswBefore, bool countHits)
{
    StopReason reason;
    const uint16_t pc = PC.Word();
    // A hit is counted only once the condition holds. When searching backwards countHits is false:
    // each match then qualifies and the hit counters stay as they are.
    auto hit = [countHits](auto& point) {
        if (!point.When.Holds())
            return false;
        if (!countHits)
            return true;
        return point.Count.Stops(++point.Hits);
    };
    if (!watchpoints.Empty()) {
        for (Watchpoint& w : watchpoints.Edit()) {
            if (!w.Enabled)
                continue;
            const bool reads = unsigned(w.Kind) & unsigned(WatchKind::Read);
            const bool writes = unsigned(w.Kind) & unsigned(WatchKind::Write);
            for (int i = 0; i < preview.AccessCount; ++i) {
                const MemoryAccess& a = preview.Accesses[i];
                if (a.Write ? !writes : !reads)
                    continue;
                // Skips accesses that do not overlap the range. A word write at 0x1000 covers
                // 0x1000 to 0x1001, so it hits a watchpoint on 0x1001 alone, and the address
                // reported is 0x1001.
                if (a.Address > w.Last || uint32_t(a.Address) + a.Size - 1 < w.First)
                    continue;
                // hit comes first in the test so that every matching point counts its hit, even
                // when an earlier one has already given the reason.
                if (hit(w) && !reason.Stopped())
                    reason = {StopKind::Watchpoint, w.Id, std::max(a.Address, w.First), a.Write, pc};
                // One step makes at most one hit per watchpoint, even for an instruction that
                // reads and writes the range.
                break;
            }
        }
    }
    if (breakpoints.MayStopAt(pc)) {
        for (const Breakpoint& b : breakpoints.All()) {
            if (!b.Enabled || b.Address != pc)
                continue;
            Breakpoint* edited = breakpoints.Find(b.Id);
            if (hit(*edited) && !reason.Stopped())
                reason = {StopKind::Breakpoint, b.Id, pc, false, pc};
        }
    }
    // Breakpoints and watchpoints take precedence over the stops below, which play no part in a
    // backwards search.
    if (reason.Stopped() || !countHits)
        return reason;
    if (stops.Trap && preview.Vector != 0)
        return {StopKind::Trap, 0, preview.Vector, false, pc};
    if (stops.HaltMode && !(pswBefore & HaltModeBit) && (PSW & HaltModeBit))
        return {StopKind::HaltMode, 0, 0, false, pc};
    if (stops.Wait && preview.Instruction == Op::Wait && preview.Vector == 0)
        return {StopKind::Wait, 0, 0, false, pc};
    return reason;
}

// One step with everything around it. The preview and PSW must be taken before RunCore, since the
// instruction may change what they are read from; the call tracker runs before the stop checks and
// the step goals, which need its frames up to date.
StopReason DebugSession::WatchedStep(bool silent, Tally& tally, StepPreview* seen)
{
    StepPreview preview = PreviewStep();
    const uint16_t pswBefore = PSW;
    const bool observed = !silent && RunObserver;
    if (observed)
        RunObserver->BeforeStep();
    const RunResult run = RunCore(Most, 1, -1);
    if (observed)
        RunObserver->AfterStep();
    tally.Units += run.units;
    tally.Steps += run.steps;
    now.Step += run.steps;
    now.Units += run.units;
    StopReason reason;
    if (preview.Executes) {
        ++now.Instructions;
        FinishPreview(preview);
        tracker.AfterStep(preview, pswBefore);
        if (!silent)
            reason = CheckStops(preview, pswBefore, true);
    }
    if (seen)
        *seen = preview;
    ApplyDueRecords();
    MaybeSnapshot();
    if (!silent && !reason.Stopped() && preview.Executes && goal.What != Goal::Kind::None) {
        // Over also asks for SP, so that a recursive call does not end the step early. With SP at
        // 0x1000 before the JSR, an inner return to the same address leaves SP at 0x0FFE or lower
        // and is passed by; the outer one brings back 0x1000. Out waits until fewer frames are
        // left than at the start.
        const bool arrived = goal.What == Goal::Kind::Into   ? true
                             : goal.What == Goal::Kind::Over ? PC.Word() == goal.ReturnPc && SP.Word() >= goal.Sp
                                                             : tracker.Frames().size() < goal.Depth;
        if (arrived)
            reason = {StopKind::StepDone, 0, 0, false, PC.Word()};
    }
    return reason;
}

StopReason DebugSession::Forward(int64_t budget, int64_t maxSteps, int32_t oldBreak, Tally& tally)
{
    StopReason reason;
    do {
        if (Watched()) {
            reason = WatchedStep(false, tally);
        } else {
            // A stretch of the processor's own run, up to the next record to replay or image to take.
            int64_t steps = maxSteps - tally.Steps;
            // Ends the stretch where the next record is due, so that an input comes back at its
            // exact step: with a record at 500 and now at 420, at most 80 steps are run. At least
            // 1 keeps the loop moving.
            if (cursor < timeline.size())
                steps = std::min(steps, std::max<int64_t>(1, timeline[cursor].At.Step - now.Step));
            int64_t units = budget - tally.Units;
            if (historyLimit != 0 && cursor >= timeline.size())
                units = std::min(units, std::max<int64_t>(1, lastImageUnits + SnapshotUnits - now.Units));
            const RunResult run = RunCore(units, steps, oldBreak);
            tally.Units += run.units;
            tally.Steps += run.steps;
            now.Step += run.steps;
            now.Units += run.units;
            now.Instructions += run.steps;
            ApplyDueRecords();
            MaybeSnapshot();
        }
        if (!reason.Stopped() && oldBreak >= 0 && PC.Word() == oldBreak)
            reason = {StopKind::Breakpoint, 0, uint16_t(oldBreak), false, PC.Word()};
    } while (!reason.Stopped() && tally.Units < budget && tally.Steps < maxSteps);
    // A goal survives a run that only used up its budget, so a long step over or step out carries
    // on in the next slice. Any stop ends it.
    if (reason.Stopped())
        goal = {};
    return reason;
}

StopReason DebugSession::Run(int64_t budget)
{
    Sync();
    Tally tally;
    const StopReason reason = Forward(std::max<int64_t>(budget, 1), Most, -1, tally);
    EndSync();
    return reason;
}

StopReason DebugSession::StepInto()
{
    Sync();
    Tally tally;
    StopReason reason = WatchedStep(false, tally);
    // A breakpoint or other stop met by this step is reported as such; otherwise the step itself
    // is the reason.
    if (!reason.Stopped() || reason.Kind == StopKind::StepDone)
        reason = {StopKind::StepDone, 0, 0, false, PC.Word()};
    goal = {};
    EndSync();
    return reason;
}

std::optional<uint16_t> DebugSession::StepOverReturn()
{
    const StepPreview next = PreviewStep();
    // Only a call that will really be entered is stepped over. A JSR that traps instead, or is
    // followed by a trace trap, is treated as a plain step.
    if (!next.Executes || !IsCallLike(next.Instruction) || next.Vector == RegisterJumpVector ||
        (next.Vector != 0 && next.Instruction == Op::Jsr))
        return std::nullopt;
    // PC after the instruction and its words, which a trap pushes and a JSR's RTS returns to.
    return next.Instruction == Op::Jsr ? next.ReturnAddress : uint16_t(next.Pc + 2);
}

void DebugSession::BeginStepOver()
{
    const std::optional<uint16_t> back = StepOverReturn();
    goal = {};
    if (back) {
        goal.What = Goal::Kind::Over;
        goal.ReturnPc = *back;
        goal.Sp = SP.Word();
    } else {
        goal.What = Goal::Kind::Into;
    }
}

bool DebugSession::BeginStepOut()
{
    goal = {};
    if (tracker.Frames().empty())
        return false;
    goal.What = Goal::Kind::Out;
    goal.Depth = tracker.Frames().size();
    return true;
}

StopReason DebugSession::StepOver(int64_t budget)
{
    BeginStepOver();
    // A plain instruction needs one step only, whatever the budget.
    if (goal.What == Goal::Kind::Into) {
        goal = {};
        return StepInto();
    }
    return Run(budget);
}

StopReason DebugSession::StepOut(int64_t budget)
{
    if (!BeginStepOut())
        return {StopKind::NoFrame, 0, 0, false, PC.Word()};
    return Run(budget);
}

StopReason DebugSession::RunSlice(const std::function<void(const StopReason&)>& onStop)
{
    if (!GrantSliceBudget())
        return {};
    Sync();
    Tally tally;
    StopReason reason = Forward(RunBudget, TraceCount > 0 ? TraceCount : Most, BreakAddress, tally);
    EndSync();
    // Subtracts what was really used, which may exceed the grant by part of the last instruction.
    RunBudget -= tally.Units;
    if (TraceCount > 0) {
        // TraceCount bounds the steps across slices: 100 with 30 steps run leaves 70. Zero means
        // no limit, and a stop on the last counted step keeps its own reason.
        TraceCount = int32_t(TraceCount - tally.Steps);
        if (TraceCount == 0 && !reason.Stopped())
            reason = {StopKind::TraceCount, 0, 0, false, PC.Word()};
    }
    // Called after EndSync, so what the handler changes in the machine is found by the next Sync.
    if (reason.Stopped())
        onStop(reason);
    return reason;
}

// ---- backwards ----

StopReason DebugSession::RunBackTo(int64_t step)
{
    // Sync comes before any going back, so that changes made from outside are in the history
    // before an image overwrites them.
    Sync();
    StopReason reason{StopKind::StepDone, 0, 0, false, 0};
    const Moment start = HistoryStart();
    if (step <= start.Step) {
        step = start.Step;
        reason.Kind = StopKind::HistoryStart;
    }
    if (step != now.Step)
        GoTo(step);
    goal = {};
    EndSync();
    reason.Pc = PC.Word();
    return reason;
}

StopReason DebugSession::RunBackToUnits(int64_t units)
{
    Sync();
    const int64_t target = now.Step;
    // The image at or before the units, then forward until they are reached.
    size_t index = 0;
    for (size_t i = 0; i < timeline.size() && timeline[i].At.Units <= units; ++i)
        if (timeline[i].Image)
            index = i;
    StopReason reason{StopKind::StepDone, 0, 0, false, 0};
    if (timeline.empty() || units >= now.Units) {
        EndSync();
        reason.Pc = PC.Word();
        return reason;
    }
    RestoreRecord(index);
    cursor = index + 1;
    ApplyDueRecords();
    // Even the oldest image is later than the units asked for, so this is as far back as it goes.
    if (now.Units > units)
        reason.Kind = StopKind::HistoryStart;
    Tally tally;
    // Whole steps are replayed, so the end may lie past units: from 990, a step of 20 towards 1000
    // ends at 1010. The step where the call began is the limit.
    while (now.Units < units && now.Step < target)
        WatchedStep(true, tally);
    goal = {};
    EndSync();
    reason.Pc = PC.Word();
    return reason;
}

// Finds the latest step that match accepts by replaying stretches between images, newest first.
// With images at 0, 1000 and 2000 and now at 2500, it replays 2000 to 2500, then 1000 to 2000, and
// so on. It leaves the machine wherever the replay ended, so callers follow with GoTo.
int64_t DebugSession::SearchBack(const std::function<int64_t(int64_t, const StepPreview&, uint16_t)>& match)
{
    int64_t found = -1;
    int64_t end = now.Step;
    while (found < 0 && !timeline.empty()) {
        // end - 1 passes over an image taken at end itself, which would leave nothing to replay.
        const size_t index = SnapshotBefore(end - 1);
        const int64_t from = timeline[index].At.Step;
        if (from >= end)
            break;
        RestoreRecord(index);
        cursor = index + 1;
        ApplyDueRecords();
        Tally tally;
        while (now.Step < end) {
            const int64_t before = now.Step;
            const uint16_t pswBefore = PSW;
            StepPreview preview;
            WatchedStep(true, tally, &preview);
            if (!preview.Executes)
                continue;
            if (const int64_t at = match(before, preview, pswBefore); at >= 0)
                found = at;
        }
        if (found >= 0 || index == 0)
            break;
        end = from;
    }
    return found;
}

StopReason DebugSession::StepBack()
{
    Sync();
    // Each executed instruction matches with the step before it, so the result is the start of the
    // last one; steps that execute nothing are passed over.
    int64_t found = SearchBack([](int64_t before, const StepPreview&, uint16_t) { return before; });
    StopReason reason{StopKind::StepDone, 0, 0, false, 0};
    if (found < 0) {
        found = HistoryStart().Step;
        reason.Kind = StopKind::HistoryStart;
    }
    GoTo(found);
    goal = {};
    EndSync();
    reason.Pc = PC.Word();
    return reason;
}

StopReason DebugSession::ReverseContinue()
{
    Sync();
    const int64_t present = now.Step;
    StopReason hit;
    int64_t found = -1;
    if (!breakpoints.Empty() || !watchpoints.Empty())
        found = SearchBack([&](int64_t, const StepPreview& preview, uint16_t pswBefore) -> int64_t {
            const StopReason r = CheckStops(preview, pswBefore, false);
            // A stop at the present position does not count, or a run standing on a breakpoint
            // would never get away from it.
            if (!r.Stopped() || now.Step >= present)
                return -1;
            hit = r;
            // The step after the instruction, where a forward run would have stopped too.
            return now.Step;
        });
    if (found < 0) {
        found = HistoryStart().Step;
        hit = {StopKind::HistoryStart, 0, 0, false, 0};
    }
    GoTo(found);
    goal = {};
    EndSync();
    hit.Pc = PC.Word();
    return hit;
}

// ---- views ----

std::vector<CallFrame> DebugSession::CallStack() const
{
    std::vector<CallFrame> frames;
    for (const StackFrame& f : tracker.Frames())
        frames.push_back({f, symbols ? std::string(symbols->NameAt(f.Routine)) : std::string()});
    return frames;
}

Moment DebugSession::Counters() const
{
    // Counts from the reset point; now itself keeps running, because the history's records are
    // ordered by it.
    return {now.Step - resetPoint.Step, now.Units - resetPoint.Units, now.Instructions - resetPoint.Instructions};
}
