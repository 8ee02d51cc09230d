#include "Warning.h"

#include "TerminationSignals.h"

#include <QMessageBox>
#include <cstdio>

static std::function<void(const QString&)>& WarningFunction()
{
    static std::function<void(const QString&)> function;
    return function;
}

void SetWarningFunction(std::function<void(const QString&)> function) { WarningFunction() = std::move(function); }

void ShowWarning(const QString& text)
{
    if (WarningFunction()) {
        WarningFunction()(text);
        return;
    }
    if (TerminationRequested()) { // the program is being ended: nobody may be there to close a box
        std::fprintf(stderr, "%s\n", qPrintable(text));
        return;
    }
    // The box runs a nested event loop; the timers go on meanwhile, as the program expects.
    QMessageBox::warning(nullptr, QStringLiteral("Warning"), text, QMessageBox::Ok);
}
