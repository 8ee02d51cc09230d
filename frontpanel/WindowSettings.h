// The window's own choices (menu: Speed, Zoom, Always on top, Latin letters). Each lasts for the
// session; its starting value comes from section "Window" of "pv27.ini", which stays read-only.
#pragma once

#include <cstdint>

// Multiples of CpuSpeed per run-timer tick; 0 is unlimited.
inline constexpr int32_t SpeedChoices[] = {1, 2, 4, 10, 0};
// Sizes of the window in percent of the face picture.
inline constexpr int32_t ZoomChoices[] = {100, 150, 200, 300};

struct WindowChoices {
    int32_t Speed = 1;
    int32_t Zoom = 100;
    bool AlwaysOnTop = false;
    bool LatinLetters = false;
};

// Keys Speed, Zoom, AlwaysOnTop and LatinLetters of section "Window"; a missing key or a value that
// is none of the choices gives the default.
WindowChoices ReadWindowSettings();
