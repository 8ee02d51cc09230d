// The device in a web page: the one machine, its LCD and watch, and the four timers of the main
// window, driven by a timer of the page. The page hands over the memory images and the
// pictures, forwards the mouse and the keyboard, and copies what changed onto its canvas.
#pragma once

#include "IntervalTimer.h"
#include "PageDisplay.h"
#include "core/Def.h"
#include "state/MachineState.h"

#include <cstdint>
#include <span>
#include <vector>

// What a frame changed, for the page to copy onto the canvas.
enum PageChange : uint32_t {
    LcdChanged = 1,
    WatchChanged = 2,
};

class PageDevice {
public:
    PageDisplay Display;
    // The page's option "Latin letters type Cyrillic" (PageKeys::KeyDown).
    bool LatinLetters = false;
    // The window's speed and pause: a run tick runs Speed slices (0: as many as fit in
    // UnlimitedTickMs of Clock's time), and none while Paused; the LCD and watch go on.
    int32_t Speed = 1;
    bool Paused = false;
    // The page's clock in milliseconds, for the unlimited speed; without one that speed runs
    // UnlimitedSlices slices a tick.
    double (*Clock)() = nullptr;
    static constexpr double UnlimitedTickMs = 6;
    static constexpr int UnlimitedSlices = 50;

    // A program start and the window's show sequence: the machine as at program start, rom.bin
    // (at most 8192 bytes) and ram.bin (at most RamSize bytes; empty when there is none) loaded,
    // the pictures shown blank, the processor reset and the timers started at now.
    void Start(std::span<const uint8_t> rom, std::span<const uint8_t> ram, double now);
    // The close sequence, for the OFF key: no run slice executes any more and no timer runs; the
    // LCD goes blank. The RAM keeps what the device left there, for RamImage.
    void Stop();
    bool Running() const { return running; }

    // The RAM image the device saves: RamSize bytes from 0x2000.
    std::span<const uint8_t> RamImage() const;

    // A save state of the window's format put into the running machine, as the window loads one:
    // whether the processor runs stays the page's business, and no key stays held. A state that
    // is refused changes nothing. otherRom accepts a state made with another ROM image.
    StateCheck LoadState(const std::vector<uint8_t>& bytes, bool otherRom);

    // Runs every tick due at now (milliseconds); returns PageChange bits.
    uint32_t Frame(double now);
    // The page was hidden and shows again: the timers go on from now, without running the time
    // it was hidden.
    void Resume(double now);

    // The mouse or a touch on the face, at face pixel (x, y). MouseUp returns true when the OFF
    // key was released on itself: the page then runs its close work (Stop, save the RAM).
    void MouseDown(int32_t x, int32_t y);
    void MouseMove(int32_t x, int32_t y);
    bool MouseUp(int32_t x, int32_t y);
    // A key went down: one run slice runs now, ahead of the page's timer, so that the firmware
    // sees the key at once (the key latch then holds it as long as the firmware needs).
    void RunSliceNow();
    // The page lost the focus: the mouse key and the keyboard key are let go.
    void Deactivate();

private:
    void StartTimers(double now);
    void RunTick();

    static constexpr int MaxSlicesPerFrame = 10;
    IntervalTimer runTimer{RunInterval};
    IntervalTimer refreshTimer{RefreshInterval};
    IntervalTimer cursorTimer{CursorInterval};
    IntervalTimer watchTimer{WatchInterval};
    bool running = false;
};

// The watch the page shows: time with seconds, as the settings' default.
constexpr int32_t PageWatchMode = 0;
