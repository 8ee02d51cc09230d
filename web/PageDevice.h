// The device in a web page: the one machine, its LCD and watch, and the four timers of the main
// window, driven by a timer of the page. The page hands over the memory images and the
// pictures, forwards the mouse and the keyboard, and copies what changed onto its canvas.
#pragma once

#include "IntervalTimer.h"
#include "PageDisplay.h"
#include "core/Def.h"

#include <cstdint>
#include <span>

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
    // The page lost the focus: the mouse key and the keyboard key are let go.
    void Deactivate();

private:
    void StartTimers(double now);

    static constexpr int MaxSlicesPerFrame = 10;
    IntervalTimer runTimer{RunInterval};
    IntervalTimer refreshTimer{RefreshInterval};
    IntervalTimer cursorTimer{CursorInterval};
    IntervalTimer watchTimer{WatchInterval};
    bool running = false;
};

// The watch the page shows: time with seconds, as the settings' default.
constexpr int32_t PageWatchMode = 0;
