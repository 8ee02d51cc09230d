// The list of the engine's breakpoints and watchpoints in the debug window: each as one line of
// text, and the entries the list's fields add and change, read from the texts the user types.
//
//   where:      ADDRESS or NAME                  a breakpoint
//               ADDRESS[-END]:r|w|rw              a watchpoint on reads, writes or both
//   condition:  as the engine reads it (debugger/Condition.h); empty: always
//   hit count:  always, on the Nth hit, or every Nth hit
#pragma once

#include "debugger/DebugSession.h"

#include <QString>
#include <QStringList>

class SymbolTable;

// One entry of the list as typed.
struct PointEntry {
    QString Where;
    QString Condition;
    HitCount Count;
    bool Enabled = true;
};

// Which entry a line of the list is.
struct PointRef {
    bool Watch = false;
    int Id = 0;
    bool operator==(const PointRef&) const = default;
};

// Breakpoints first, then watchpoints, each in the order they were set.
std::vector<PointRef> PointRefs(DebugSession& engine);
// "1  2010 start  if r0 == 5  hits 3, stop on 5th", "w2  2000-200F rw  hits 0"
QString PointLine(DebugSession& engine, const PointRef& ref, const SymbolTable& symbols);
// The entry as its fields show it, for changing it.
PointEntry PointEntryOf(DebugSession& engine, const PointRef& ref, const SymbolTable& symbols);

// Adds the entry (replace: changes the one given instead, keeping its id and hit count; a change
// from a breakpoint to a watchpoint or back makes a new one). Returns what is wrong, or "" when
// the entry was taken; ref is set to the entry's place.
QString ApplyPointEntry(DebugSession& engine, const PointEntry& entry, const SymbolTable& symbols, PointRef& ref,
                        bool replace);
bool RemovePoint(DebugSession& engine, const PointRef& ref);
