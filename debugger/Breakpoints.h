// The debugger's breakpoints on execution addresses and watchpoints on memory ranges, each with a
// condition (Condition.h) and a hit count: a hit is an arrival (or access) whose condition holds,
// and the count decides at which hits the run stops.
#pragma once

#include "Condition.h"

#include <bitset>
#include <cstdint>
#include <vector>

struct HitCount {
    enum class Rule : uint8_t {
        Always,   // stop at every hit
        OnNth,    // stop at the Nth hit only
        EveryNth, // stop at hits N, 2N, 3N, ...
    };
    Rule When = Rule::Always;
    int64_t N = 1;

    // Whether the hit numbered hits (1 for the first) stops the run.
    bool Stops(int64_t hits) const;
};

struct Breakpoint {
    int Id = 0;
    uint16_t Address = 0;
    Condition When;
    HitCount Count;
    int64_t Hits = 0;
    bool Enabled = true;
};

enum class WatchKind : uint8_t { Read = 1,
                                 Write = 2,
                                 ReadWrite = 3 };

struct Watchpoint {
    int Id = 0;
    uint16_t First = 0, Last = 0; // the range, both ends included
    WatchKind Kind = WatchKind::Write;
    Condition When;
    HitCount Count;
    int64_t Hits = 0;
    bool Enabled = true;
};

// The breakpoints, with a bit per address for the check after every step. Ids are never reused
// within one list.
class BreakpointList {
public:
    // The new breakpoint's id.
    int Add(uint16_t address, Condition when = {}, HitCount count = {});
    bool Remove(int id);
    void Clear();
    Breakpoint* Find(int id);
    // The first breakpoint at address, or nullptr.
    Breakpoint* At(uint16_t address);
    const std::vector<Breakpoint>& All() const { return list; }
    // After changing Address or Enabled of an entry through Find or At.
    void Changed();
    bool Empty() const { return active == 0; }
    bool MayStopAt(uint16_t address) const { return marked[address]; }

private:
    std::vector<Breakpoint> list;
    std::bitset<0x10000> marked;
    int active = 0;
    int nextId = 1;
};

class WatchpointList {
public:
    int Add(uint16_t first, uint16_t last, WatchKind kind, Condition when = {}, HitCount count = {});
    bool Remove(int id);
    void Clear();
    Watchpoint* Find(int id);
    const std::vector<Watchpoint>& All() const { return list; }
    std::vector<Watchpoint>& Edit() { return list; }
    bool Empty() const;

private:
    std::vector<Watchpoint> list;
    int nextId = 1;
};
