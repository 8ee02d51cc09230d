#include "PageDevice.h"

#include "core/Cpu.h"
#include "core/Def.h"
#include "keypad/KeyLatch.h"
#include "keypad/Keys.h"
#include "host/Clock.h"

#include <algorithm>
#include <cstring>

void PageDevice::Start(std::span<const uint8_t> rom, std::span<const uint8_t> ram, double now)
{
    // Memory, registers and run control as at program start, with the settings' defaults:
    // the page has no settings file.
    ClearMachine();
    KeyLatch::Clear();
    std::memcpy(Memory, rom.data(), std::min<size_t>(rom.size(), RomEnd));
    std::memcpy(Memory + RomEnd, ram.data(), std::min<size_t>(ram.size(), RamSize));
    PowerOn();
    Display.Show();
    StartTimers(now);
    running = true;
}

void PageDevice::Stop()
{
    EmulationPaused = true;
    KeyLatch::Clear();
    running = false;
    Display.Blank();
}

std::span<const uint8_t> PageDevice::RamImage() const { return {Memory + RomEnd, RamSize}; }

void PageDevice::StartTimers(double now)
{
    runTimer.Start(now);
    refreshTimer.Start(now);
    cursorTimer.Start(now);
    watchTimer.Start(now);
}

void PageDevice::Resume(double now)
{
    if (running)
        StartTimers(now);
}

uint32_t PageDevice::Frame(double now)
{
    if (!running)
        return 0;
    uint32_t changes = 0;
    for (int n = runTimer.Due(now, MaxSlicesPerFrame); n > 0; --n)
        if (!Paused)
            RunTick();
    if (cursorTimer.Due(now, 1))
        Display.CursorStep();
    if (refreshTimer.Due(now, 1) && Display.RefreshLcd())
        changes |= LcdChanged;
    if (watchTimer.Due(now, 1) && Display.UpdateWatch(PageWatchMode, ReadClock()))
        changes |= WatchChanged;
    return changes;
}

// As the window's run tick: a tick that skips, or in which the processor stops, runs one slice only.
void PageDevice::RunTick()
{
    const double end = Speed <= 0 && Clock ? Clock() + UnlimitedTickMs : 0;
    for (int32_t slices = 1;; ++slices) {
        const bool skipping = SkipTicks > 0;
        KeyLatch::RunSlice([] {}); // no debugger in the page: nothing sets a trace count or a breakpoint
        if (skipping || EmulationPaused || CpuSpeed <= 0)
            return;
        if (Speed > 0 ? slices >= Speed : (Clock ? Clock() >= end : slices >= UnlimitedSlices))
            return;
    }
}

StateCheck PageDevice::LoadState(const std::vector<uint8_t>& bytes, bool otherRom)
{
    const bool emulationPaused = EmulationPaused;
    const StateCheck loaded = LoadMachineState(bytes, otherRom);
    if (!loaded.Ok())
        return loaded;
    EmulationPaused = emulationPaused;
    KeyLatch::Clear();
    return loaded;
}

void PageDevice::MouseDown(int32_t x, int32_t y)
{
    // A press on no key would move the window; the page does not move.
    if (!running)
        return;
    Keys::FormMouseDown(x, y, true);
    RunSliceNow();
}

void PageDevice::RunSliceNow()
{
    if (!running || Paused)
        return;
    KeyLatch::RunSlice([] {});
    runTimer.RunAhead();
}

void PageDevice::MouseMove(int32_t x, int32_t y) { Keys::FormMouseMove(x, y); }

bool PageDevice::MouseUp(int32_t x, int32_t y)
{
    // A release counts over the key only while the pointer is still on it.
    Keys::FormMouseMove(x, y);
    return Keys::FormMouseUp(true) == Keys::MouseAction::CloseWindow && running;
}

void PageDevice::Deactivate() { Keys::FormDeactivate(); }
