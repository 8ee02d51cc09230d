// The local clock, replaceable so that tests can fix the time.
#pragma once

#include <functional>

struct ClockReading {
    int Year, Month, Day; // Month 1..12, Day 1..31
    int Hour, Minute, Second, Millisecond;
    int DayOfWeek; // 1 = Sunday .. 7 = Saturday
};

ClockReading ReadClock();

// Tests set this to a function that returns a fixed reading; empty means the real local clock.
void SetClockSource(std::function<ClockReading()> source);
