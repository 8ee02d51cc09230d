// The debugger's engine: breakpoints, watchpoints and stops on traps, HALT mode and WAIT; step
// into, over and out; the call stack; counters; and a history that runs the machine backwards.
// The debug window, pv27-run and an editor's debugger all drive the one machine through it.
//
// Running: Run(budget) runs up to budget time units and returns why it stopped. RunSlice is the
// run timer's 10 ms slice (core's RunSlice) with the engine's stops added, so that breakpoints
// stop the firmware with the debug window closed. While tracking is on (the default) or anything
// is set, the engine steps the processor one step at a time and looks at every step (StepPreview.h);
// with tracking off and nothing set it runs the processor's own run loop in long stretches, at
// full speed, and then keeps neither the call stack nor an exact instruction count (a step spent
// waiting counts as an instruction).
//
// Running backwards: the history holds whole-machine images (MachineImage.h) taken every
// SnapshotUnits time units, the held keys and HALT requests with the step at which they came,
// and an image wherever the machine was changed from outside (an edit, a loaded state). A moment
// in the past is reached by restoring the image before it and running the steps in between again,
// which the processor does exactly as the first time. Running forward from the past replays the
// recorded input up to the present; new input or an edit in the past discards the recorded
// future from there on. The design and its limits are in docs/debugger.md.
#pragma once

#include "Breakpoints.h"
#include "CallStack.h"
#include "MachineImage.h"
#include "StepPreview.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class SymbolTable;

enum class StopKind : uint8_t {
    None,         // the budget ran out with nothing hit
    Breakpoint,   // PC arrived at a breakpoint (Id 0: the window's single BreakAddress)
    Watchpoint,   // an instruction accessed a watched range; PC is at the next instruction
    Trap,         // a trap entry through Address (the vector) has just been made
    HaltMode,     // the processor has just entered HALT mode
    Wait,         // a WAIT has just been executed
    StepDone,     // a step into, over or out, or a run back, arrived
    TraceCount,   // the window's TraceCount ran out
    NoFrame,      // step out with no routine to step out of: nothing ran
    HistoryStart, // a run backwards reached the oldest moment the history holds
};

struct StopReason {
    StopKind Kind = StopKind::None;
    int Id = 0;           // the breakpoint's or watchpoint's id
    uint16_t Address = 0; // breakpoint: its address; watchpoint: the address accessed; trap: the vector
    bool Write = false;   // watchpoint: the access that hit was a write
    uint16_t Pc = 0;      // PC where the run stopped
    bool Stopped() const { return Kind != StopKind::None; }
};

// One line for the user: "breakpoint 2 at 1F40", "watchpoint 1: write of 0080 (PC 1F44)", ...
// Numbers in the debugger's radix.
std::string StopText(const StopReason& reason);

// A point in the machine's run, counted since the session began: steps of the processor (also
// those that execute nothing), time units, and executed instructions.
struct Moment {
    int64_t Step = 0;
    int64_t Units = 0;
    int64_t Instructions = 0;
};

struct CallFrame {
    StackFrame Frame;
    std::string Name; // the routine's name in the symbols, or ""
};

class DebugSession {
public:
    static constexpr int64_t Unlimited = std::numeric_limits<int64_t>::max();
    // Images are taken this often (time units; 2 s at the default speed).
    static constexpr int64_t SnapshotUnits = 200'000;
    static constexpr size_t DefaultHistoryBytes = 64u << 20;

    DebugSession();
    ~DebugSession();
    DebugSession(const DebugSession&) = delete;
    DebugSession& operator=(const DebugSession&) = delete;

    BreakpointList& Breakpoints() { return breakpoints; }
    WatchpointList& Watchpoints() { return watchpoints; }
    struct StopOn {
        bool Trap = false, HaltMode = false, Wait = false;
    };
    StopOn& Stops() { return stops; }
    // Names for the call stack and for conditions; the table must outlive its use here.
    void SetSymbols(const SymbolTable* table) { symbols = table; }
    const SymbolTable* Symbols() const { return symbols; }
    // Tracking on (the default): every step is looked at, for the call stack and exact counts.
    void SetTracking(bool on) { tracking = on; }
    bool Tracking() const { return tracking; }

    // Runs up to budget time units (at least one step) and stops at the first hit or arrival.
    StopReason Run(int64_t budget);
    // One step of the processor, as the debug window's step key makes it.
    StopReason StepInto();
    // Over a JSR or a trap instruction: runs until it has returned (PC after it, SP back). Any
    // other instruction is one step. Stops earlier at a hit; the budget may leave it pending.
    StopReason StepOver(int64_t budget = Unlimited);
    // Runs until the innermost frame of the call stack has returned.
    StopReason StepOut(int64_t budget = Unlimited);
    // Where a step over of the next instruction comes back to (PC after a JSR or trap instruction
    // that is about to run); none where a step over is one step. Looks, changes nothing.
    static std::optional<uint16_t> StepOverReturn();
    // Set the goal of a step over or out without running: Run and RunSlice then pursue it.
    void BeginStepOver();
    bool BeginStepOut(); // false (and no goal) with an empty call stack
    bool Pursuing() const { return goal.What != Goal::Kind::None; }
    void CancelGoal() { goal = {}; }

    // The run timer's slice: SkipTicks, the budget, the pause, TraceCount and BreakAddress exactly
    // as core's RunSlice treats them, with the engine's stops added. onStop is called once when
    // the slice stops for any reason (the window shows itself there).
    StopReason RunSlice(const std::function<void(const StopReason&)>& onStop);

    // Running backwards. Each leaves the machine exactly as it was at that moment.
    StopReason StepBack(); // to before the last executed instruction
    // Back to the latest earlier moment at which an enabled breakpoint or watchpoint hit (its
    // condition holding; hit counts are neither looked at nor changed), else to the history's start.
    StopReason ReverseContinue();
    // To the moment after step steps (Moment::Step), anywhere from the history's start (where an
    // earlier step goes) to the present (where a later one goes).
    StopReason RunBackTo(int64_t step);
    // To the first moment whose time units reach units.
    StopReason RunBackToUnits(int64_t units);

    Moment Now() const { return now; }
    Moment HistoryStart() const;
    // Whether the machine is in the past: forward runs replay the recorded input up to the present.
    bool InThePast() const { return now.Step < presentStep; }
    int64_t PresentStep() const { return presentStep; }
    void SetHistoryLimit(size_t bytes);
    size_t HistoryBytes() const { return historyBytes; }
    // Forgets the history; it starts again at the next run.
    void ClearHistory();

    // Innermost last; names from the symbols.
    std::vector<CallFrame> CallStack() const;
    // Instructions and time units since the reset point.
    Moment Counters() const;
    void ResetCounters() { resetPoint = now; }

private:
    struct Goal {
        enum class Kind : uint8_t { None,
                                    Into,
                                    Over,
                                    Out };
        Kind What = Kind::None;
        uint16_t ReturnPc = 0;
        uint16_t Sp = 0;
        size_t Depth = 0;
    };
    struct Record {
        Moment At;
        std::unique_ptr<MachineImage> Image; // an image, or else held keys
        std::vector<StackFrame> Frames;
        int32_t Key1 = 0, Key2 = 0;
        bool Halt = false;
    };
    struct Tally {
        int64_t Units = 0, Steps = 0;
    };
    enum class Replay : uint8_t { No,
                                  Silent };

    static size_t RecordBytes(const Record& r);
    bool Watched() const;
    // Looks at the machine before a forward run: outside changes become records.
    void Sync();
    void EndSync();
    void StartHistory();
    void DropFuture();
    void Append(Record record);
    void AppendImage();
    void ApplyDueRecords();
    void Evict();
    size_t SnapshotBefore(int64_t step) const; // the last image at or before step
    void RestoreRecord(size_t index);
    void MaybeSnapshot();

    StopReason Forward(int64_t budget, int64_t maxSteps, int32_t oldBreak, Tally& tally);
    // One step looked at: the preview, the stack and, unless silent, the stops.
    StopReason WatchedStep(bool silent, Tally& tally, StepPreview* seen = nullptr);
    StopReason CheckStops(const StepPreview& preview, uint16_t pswBefore, bool countHits);
    // Replays silently to step (from an image at or before it).
    void GoTo(int64_t step);
    // Runs the history again a stretch between images at a time, the newest first, up to the
    // present, and returns the latest step match names (-1: none) for an executed instruction; an
    // earlier stretch runs only while none is found. match(before, preview, pswBefore) is called
    // after each executed instruction, with the step it started at.
    int64_t SearchBack(const std::function<int64_t(int64_t, const StepPreview&, uint16_t)>& match);

    BreakpointList breakpoints;
    WatchpointList watchpoints;
    StopOn stops;
    Goal goal;
    const SymbolTable* symbols = nullptr;
    bool tracking = true;
    CallTracker tracker;
    Moment now;
    Moment resetPoint;

    std::deque<Record> timeline;
    size_t cursor = 0; // the next record not yet applied; timeline.size() in the present
    size_t historyBytes = 0;
    size_t historyLimit = DefaultHistoryBytes;
    int64_t lastImageUnits = 0;
    int64_t presentStep = 0; // the furthest step run; later than now.Step in the past
    MachineImage shadow;     // the machine as the last run left it
    MachineImage probe;
    bool synced = false;
};
