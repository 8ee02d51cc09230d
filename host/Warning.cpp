#include "Warning.h"

#include <QMessageBox>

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
    // The box runs a nested event loop; the timers go on meanwhile, as the program expects.
    QMessageBox::warning(nullptr, QStringLiteral("Warning"), text, QMessageBox::Ok);
}
