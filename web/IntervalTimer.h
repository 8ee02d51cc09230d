// A timer of the page, driven by the page's own timer instead of a clock of its own: each call asks
// how many of its ticks fell due since the last one. Times are in milliseconds.
#pragma once

class IntervalTimer {
public:
    explicit IntervalTimer(double interval) : interval(interval) {}

    // The first tick falls due one interval after now.
    void Start(double now) { next = now + interval; }

    // The ticks due at now, at most limit. Ticks past the limit are dropped, not owed: after a
    // long gap (a busy page, a sleeping computer) the timer goes on from now, as a host timer does
    // that drops the ticks that come while its thread is busy.
    int Due(double now, int limit)
    {
        if (now < next)
            return 0;
        int ticks = int((now - next) / interval) + 1;
        if (ticks > limit) {
            next = now + interval;
            return limit;
        }
        next += ticks * interval;
        return ticks;
    }

    // A tick run ahead of time (a key press runs one at once): the next falls due an interval later.
    void RunAhead() { next += interval; }

private:
    double interval;
    double next = 0;
};
