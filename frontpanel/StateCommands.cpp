/*
 * Connects the window's save, load and undo commands to the machine state functions. A load reads
 * the file, checks it, asks about another ROM, copies the current machine for undo and only then
 * loads. Loading and undoing share one rule: EmulationPaused is put back afterwards, even when the
 * load fails.
 */
#include "StateCommands.h"

#include "core/Cpu.h"
#include "state/StateFile.h"

#include <QFile>

namespace {

std::filesystem::path NativePath(const QString& file) { return QFile::encodeName(file).toStdString(); }

} // namespace

QString SaveStateToFile(const QString& file)
{
    const StateCheck saved = SaveStateFile(NativePath(file), StatePlace::RegularFile);
    return saved.Ok() ? QString() : QString::fromStdString(saved.Message);
}

StateLoadResult LoadStateFromFile(const QString& file, const std::function<bool(const QString&)>& confirm)
{
    StateLoadResult result;
    std::vector<uint8_t> bytes;
    StateCheck check = ReadStateBytes(NativePath(file), bytes);
    if (check.Ok())
        check = CheckMachineState(bytes);
    bool otherRom = false;
    if (check.Problem == StateProblem::OtherRom) {
        if (!confirm(QString::fromStdString(check.Message) + QStringLiteral(" Load it anyway, with the ROM image in use?")))
            return result;
        otherRom = true;
    } else if (!check.Ok()) {
        result.Warning = QString::fromStdString(check.Message);
        return result;
    }
    // Taken after the checks and the question, so Before stays empty when either ends the load
    // early. It must come before LoadMachineState, which replaces the machine.
    result.Before = SaveMachineState();
    // Whether the processor runs is the window's business (the debug window, the menu's pause).
    const bool emulationPaused = EmulationPaused;
    const StateCheck loaded = LoadMachineState(bytes, otherRom);
    EmulationPaused = emulationPaused;
    result.Loaded = loaded.Ok();
    if (!result.Loaded)
        result.Warning = QString::fromStdString(loaded.Message);
    return result;
}

bool RestoreState(const std::vector<uint8_t>& bytes)
{
    const bool emulationPaused = EmulationPaused;
    // Passing true accepts another ROM image without asking.
    const bool restored = LoadMachineState(bytes, true).Ok();
    EmulationPaused = emulationPaused;
    return restored;
}
