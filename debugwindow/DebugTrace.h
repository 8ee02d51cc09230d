// The debug window's instruction trace: switched on from its menu into a file the user picked, it
// writes a line for every instruction the run slice executes until it is switched off.
#pragma once

#include "debugger/InstructionTrace.h"

#include <QFile>
#include <QString>
#include <memory>

class SymbolTable;

class TTraceToFile {
public:
    ~TTraceToFile() { Stop(); }

    // Replaces the file at path with a new trace and has the run slice report to it; "" or why
    // it could not start.
    QString Start(const QString& path, const SymbolTable& symbols);
    // Writes the lines so far, so that the file can be read while the trace goes on; "" or why
    // they could not be written (the trace is then stopped).
    QString Flush();
    // Writes what is left and closes the file; "" or why the file is incomplete.
    QString Stop();

    bool Active() const { return trace != nullptr; }
    bool LimitReached() const { return trace && trace->LimitReached(); }
    int64_t Lines() const { return trace ? trace->Lines() : 0; }
    QString FileName() const { return file.fileName(); }

private:
    QFile file;
    std::unique_ptr<InstructionTrace> trace;
};
