// The window's questions to the user: file names, a yes-or-no question and a message. Tests replace
// them, so that none waits for a person.
#pragma once

#include <QString>
#include <functional>

class QWidget;

struct TDialogs {
    // A file to read; empty when the user cancelled.
    std::function<QString(QWidget* parent, const QString& title, const QString& filter)> OpenFile;
    // A file to write, starting from suggested; empty when the user cancelled.
    std::function<QString(QWidget* parent, const QString& title, const QString& suggested, const QString& filter)>
        SaveFile;
    // True when the user agrees.
    std::function<bool(QWidget* parent, const QString& question)> Confirm;
    // A message with one OK button.
    std::function<void(QWidget* parent, const QString& title, const QString& text)> Inform;
};

// The usual Qt boxes.
TDialogs StandardDialogs();
