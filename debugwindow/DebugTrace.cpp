#include "DebugTrace.h"

#include "core/Def.h"

QString TTraceToFile::Start(const QString& path, const SymbolTable& symbols)
{
    Stop();
    file.setFileName(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return QStringLiteral("The trace file %1 cannot be written: %2").arg(path, file.errorString());
    trace = std::make_unique<InstructionTrace>(
        [this](std::string_view text) { return file.write(text.data(), qint64(text.size())) == qint64(text.size()); },
        InstructionTrace::DefaultLimit, &symbols);
    RunObserver = trace.get();
    return {};
}

QString TTraceToFile::Flush()
{
    if (!trace)
        return {};
    if (trace->Flush() && file.flush())
        return {};
    const QString reason = QStringLiteral("The trace file %1 could not be written: %2; the trace is stopped.")
                               .arg(file.fileName(), file.errorString());
    Stop();
    return reason;
}

QString TTraceToFile::Stop()
{
    if (!trace)
        return {};
    if (RunObserver == trace.get())
        RunObserver = nullptr;
    const bool written = trace->Flush() && file.flush();
    const QString error = file.errorString();
    file.close();
    trace.reset();
    if (written)
        return {};
    return QStringLiteral("The trace file %1 could not be written whole: %2").arg(file.fileName(), error);
}
