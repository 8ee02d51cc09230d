/*
 * Gives the local time, or the reading of a replacement source when one is set.
 */
#include "Clock.h"

#include <QDateTime>

static std::function<ClockReading()>& ClockSource()
{
    // Built on the first call, so a source can be set even during static initialization.
    static std::function<ClockReading()> source;
    return source;
}

void SetClockSource(std::function<ClockReading()> source) { ClockSource() = std::move(source); }

ClockReading ReadClock()
{
    if (ClockSource())
        return ClockSource()();
    const QDateTime now = QDateTime::currentDateTime();
    const QDate d = now.date();
    const QTime t = now.time();
    // Qt numbers Monday 1 .. Sunday 7; the device counts Sunday 1 .. Saturday 7.
    return {d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second(), t.msec(), d.dayOfWeek() % 7 + 1};
}
