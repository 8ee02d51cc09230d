// The options of a firmware run, as read from the command line: input at chosen ticks, what to
// show and when, and where the run stops. Names of rom.sym in --until and --dump are looked up
// later, in the run's folder.
#pragma once

#include <QString>
#include <cstdint>
#include <string>
#include <vector>

#include "debugger/InstructionTrace.h"

constexpr int64_t DefaultTicks = 100;
constexpr int64_t MaxTicks = INT32_MAX;

// Input at the start of a tick, before its run slice. At one tick releases come before presses,
// so that a key released and pressed again at the same tick is seen pressed.
// clang-format off
enum class EventKind { KeyUp, TypeUp, KeyDown, TypeChar, Halt };
// clang-format on

struct Event {
    int64_t Tick;
    EventKind Kind;
    int32_t Value; // the key index, or the code page 1251 character
};

// --lcd text[@TICK] or png=FILE[@TICK]: at that tick, or at the end.
struct LcdCapture {
    bool AtEnd = true;
    int64_t Tick = 0;
    QString PngFile; // empty for text
};

// An address as given: a rom.sym name or hexadecimal digits, resolved once rom.sym is read.
struct AddressText {
    std::string Text;
    uint16_t Address = 0;
};

struct MemoryDumpRequest {
    AddressText Start;
    uint32_t Length = 0;
};

// --break ADDR[:CONDITION]: the condition's text is read once rom.sym is (debugger/Condition.h).
struct BreakRequest {
    AddressText At;
    std::string Condition;
};

// --watch ADDR[-END]:r|w|rw, both ends included.
struct WatchRequest {
    AddressText First, Last;
    bool Reads = false, Writes = false;
};

struct FirmwareOptions {
    QString Dir;
    int64_t Ticks = DefaultTicks;
    std::vector<Event> Events; // sorted by tick
    std::vector<LcdCapture> Captures;
    bool StateJson = false;
    bool SaveRam = false;
    bool NoRam = false;
    QString LoadState, SaveState;
    QString ReplayFile; // --replay: a window's input recording, played from the state beside it
    // --resume: the debug window's run control a loaded state holds (its pause, counted run, run
    // to an address) is cleared, as closing the debug window clears it.
    bool Resume = false;
    QString TraceFile;
    int64_t TraceLimit = InstructionTrace::DefaultLimit;
    bool TraceLimitGiven = false;
    bool HasUntil = false;
    AddressText Until;
    std::vector<MemoryDumpRequest> Dumps;
    QString ExpectFile;
    QString ProfileFile;
    std::vector<BreakRequest> Breaks;
    std::vector<WatchRequest> Watches;
    bool StopOnTrap = false, StopOnHalt = false, StopOnWait = false;
    // Whether the run goes through the debugger's engine, which stops it at a hit.
    bool UsesEngine() const { return !Breaks.empty() || !Watches.empty() || StopOnTrap || StopOnHalt || StopOnWait; }
    std::vector<std::string> Warnings; // lines for standard error before the run
};

// Returns 0 when the options are good, else the exit status 2 after the message.
int ParseFirmwareOptions(const std::vector<std::string>& arguments, FirmwareOptions& options);

// Whether option (with or without "=value") is one of a firmware run's.
bool IsFirmwareRunOption(const std::string& option);
