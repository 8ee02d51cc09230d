#include "RunTimer.h"

TRunTimer::TRunTimer()
{
    // One shot, re-armed after the handler: the wait is measured from the end of a tick.
    timer.setSingleShot(true);
    timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer, &QTimer::timeout, &timer, [this] { Tick(); });
}

void TRunTimer::SetEnabled(bool on)
{
    enabled = on;
    if (!on)
        timer.stop();
    else if (!timer.isActive())
        timer.start(Interval);
}

void TRunTimer::Tick()
{
    if (!enabled)
        return;
    if (OnTimer)
        OnTimer();
    // The handler may have stopped the timer, or stopped and started it again.
    if (enabled && !timer.isActive())
        timer.start(Interval);
}
