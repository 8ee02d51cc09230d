// Save states as the window's commands use them: the whole machine written to or read from a file,
// with the outcome as text for the window to show. The window's own matters (held keys, the paste,
// whether it runs) stay the window's.
#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

// Writes the machine to file; empty on success, else what went wrong, for a warning.
QString SaveStateToFile(const QString& file);

struct StateLoadResult {
    bool Loaded = false;
    QString Warning;             // why not, when it was refused for a fault (empty if the user said no)
    std::vector<uint8_t> Before; // the machine as it was before a load, for undoing it
};

// Reads file and, when it holds a state of this emulator, loads it. A state made with another ROM
// image loads only if confirm(question) says yes. EmulationPaused keeps its value.
StateLoadResult LoadStateFromFile(const QString& file, const std::function<bool(const QString&)>& confirm);

// Loads bytes saved by SaveMachineState (an undo); EmulationPaused keeps its value.
bool RestoreState(const std::vector<uint8_t>& bytes);
