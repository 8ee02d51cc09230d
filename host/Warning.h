// The warning box with one OK button, replaceable so that tests record the texts instead of
// waiting for a person.
#pragma once

#include <QString>
#include <functional>

// Shows text in a modal warning box (or hands it to the replacement) and returns when it is closed.
void ShowWarning(const QString& text);

// Tests set a function that records the text; empty means the real modal box.
void SetWarningFunction(std::function<void(const QString&)> function);
