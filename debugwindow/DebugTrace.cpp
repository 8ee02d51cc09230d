/*
 * Feeds an InstructionTrace through the global RunObserver and passes its text on to a SaveStream;
 * a non-null trace marks a trace in progress, from Start until Stop or a Flush that fails.
 */
#include "DebugTrace.h"

#include "core/Def.h"

#include <QFile>

QString TTraceToFile::Start(const QString& path, const SymbolTable& symbols)
{
    Stop();
    fileName = path;
    if (const std::string error = file.Open(QFile::encodeName(path).toStdString()); !error.empty())
        return QStringLiteral("The trace file %1 cannot be written: %2").arg(path, QString::fromLocal8Bit(error));
    trace = std::make_unique<InstructionTrace>([this](std::string_view text) { return file.Write(text); },
                                               InstructionTrace::DefaultLimit, &symbols);
    RunObserver = trace.get();
    return {};
}

QString TTraceToFile::Flush()
{
    if (!trace || trace->Flush())
        return {};
    // The reason is put together before Stop, which commits the file and drops the trace.
    const QString reason = QStringLiteral("The trace file %1 could not be written: %2; the trace is stopped.")
                               .arg(fileName, QString::fromLocal8Bit(file.Error()));
    Stop();
    return reason;
}

QString TTraceToFile::Stop()
{
    if (!trace)
        return {};
    // Must come before the reset below, or RunObserver would point at a destroyed trace; an
    // observer set by other code stays.
    if (RunObserver == trace.get())
        RunObserver = nullptr;
    trace->Flush(); // a write that fails leaves its reason for Commit
    trace.reset();
    const std::string error = file.Commit();
    if (error.empty())
        return {};
    return QStringLiteral("The trace file %1 could not be written whole: %2").arg(fileName, QString::fromLocal8Bit(error));
}
