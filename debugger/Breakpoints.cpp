/*
 * Keeps the breakpoint and watchpoint lists and decides which hits stop a run. Breakpoint edits
 * end in Changed, which rebuilds the address bits and the count of enabled entries that the run
 * loop asks after a step. Watchpoints have no such index, so their Empty scans the list.
 */
#include "Breakpoints.h"

#include <algorithm>

bool HitCount::Stops(int64_t hits) const
{
    // An N below 1 counts as 1, which also keeps the remainder below from dividing by zero.
    const int64_t n = std::max<int64_t>(N, 1);
    switch (When) {
    case Rule::Always: return true;
    case Rule::OnNth: return hits == n;
    case Rule::EveryNth: return hits % n == 0;
    }
    return true;
}

int BreakpointList::Add(uint16_t address, Condition when, HitCount count)
{
    Breakpoint b;
    b.Id = nextId++;
    b.Address = address;
    b.When = std::move(when);
    b.Count = count;
    list.push_back(std::move(b));
    Changed();
    return list.back().Id;
}

bool BreakpointList::Remove(int id)
{
    const auto it = std::find_if(list.begin(), list.end(), [id](const Breakpoint& b) { return b.Id == id; });
    if (it == list.end())
        return false;
    list.erase(it);
    Changed();
    return true;
}

void BreakpointList::Clear()
{
    list.clear();
    Changed();
}

Breakpoint* BreakpointList::Find(int id)
{
    const auto it = std::find_if(list.begin(), list.end(), [id](const Breakpoint& b) { return b.Id == id; });
    return it == list.end() ? nullptr : &*it;
}

Breakpoint* BreakpointList::At(uint16_t address)
{
    const auto it = std::find_if(list.begin(), list.end(), [address](const Breakpoint& b) { return b.Address == address; });
    return it == list.end() ? nullptr : &*it;
}

// Rebuilt from scratch because several breakpoints may share one address: removing one of them
// must leave the bit set for the others. Each enabled entry still counts in active.
void BreakpointList::Changed()
{
    marked.reset();
    active = 0;
    for (const Breakpoint& b : list)
        if (b.Enabled) {
            marked[b.Address] = true;
            ++active;
        }
}

int WatchpointList::Add(uint16_t first, uint16_t last, WatchKind kind, Condition when, HitCount count)
{
    Watchpoint w;
    w.Id = nextId++;
    // The ends may come in either order; the overlap test in CheckStops relies on First <= Last.
    w.First = std::min(first, last);
    w.Last = std::max(first, last);
    w.Kind = kind;
    w.When = std::move(when);
    w.Count = count;
    list.push_back(std::move(w));
    return list.back().Id;
}

bool WatchpointList::Remove(int id)
{
    const auto it = std::find_if(list.begin(), list.end(), [id](const Watchpoint& w) { return w.Id == id; });
    if (it == list.end())
        return false;
    list.erase(it);
    return true;
}

void WatchpointList::Clear() { list.clear(); }

Watchpoint* WatchpointList::Find(int id)
{
    const auto it = std::find_if(list.begin(), list.end(), [id](const Watchpoint& w) { return w.Id == id; });
    return it == list.end() ? nullptr : &*it;
}

bool WatchpointList::Empty() const
{
    return std::none_of(list.begin(), list.end(), [](const Watchpoint& w) { return w.Enabled; });
}
