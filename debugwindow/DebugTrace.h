// The debug window's instruction trace: switched on from its menu into a file the user picked, it
// writes a line for every instruction the run slice executes until it is switched off. The lines
// go to a temporary file that replaces the chosen one only when the trace ends (SaveStream.h), so
// that a full disk never costs the user the file that was there.
#pragma once

#include "debugger/InstructionTrace.h"
#include "fileio/SaveStream.h"

#include <QString>
#include <memory>

class SymbolTable;

class TTraceToFile {
public:
    ~TTraceToFile() { Stop(); }

    // Begins a new trace for the file at path and has the run slice report to it; "" or why it
    // could not start.
    QString Start(const QString& path, const SymbolTable& symbols);
    // Writes the lines so far (into the temporary file while the trace goes on); "" or why they
    // could not be written (the trace is then stopped and the file left as it was).
    QString Flush();
    // Writes what is left and puts the trace in the file's place; "" or why the file could not be
    // written whole (it is then left as it was).
    QString Stop();

    bool Active() const { return trace != nullptr; }
    bool LimitReached() const { return trace && trace->LimitReached(); }
    int64_t Lines() const { return trace ? trace->Lines() : 0; }
    QString FileName() const { return fileName; }

private:
    QString fileName;
    SaveStream file;
    std::unique_ptr<InstructionTrace> trace;
};
