// The watch display beside the LCD: the PC's clock drawn into FacePictures::WatchBuffer with the
// glyphs of GlyphSheet. Every element keeps what it was last drawn with, for the whole run.
#pragma once

#include "Pictures.h"
#include "host/Clock.h"

#include <cstdint>

constexpr int WatchInterval = 167; // milliseconds between watch updates

class Watch {
public:
    // The pictures belong to the main window and must outlive this object.
    explicit Watch(FacePictures& pictures) : Pictures(pictures) {}

    // Draws what changed for watchMode 0 (time with seconds), 1 (time with month) or 2 (date) at
    // the moment now; true when anything was drawn into WatchBuffer. Any other mode draws nothing.
    bool UpdateWatch(int32_t watchMode, const ClockReading& now);

    int32_t LargeDigits[4] = {-1, -1, -1, -1};
    int32_t SmallDigits[2] = {-1, -1};
    int32_t DayOfWeek = -1;
    // Starts lit: the face's own picture of the separator is taken as lit.
    bool SeparatorLit = true;

private:
    FacePictures& Pictures;
};
