// The run timer: each Interval ms wait starts only when the previous tick's handler has finished,
// so ticks never pile up, and the handler runs on the user-interface thread like every other event.
#pragma once

#include <QTimer>
#include <functional>

class TRunTimer {
public:
    TRunTimer();

    int Interval = 10; // ms
    std::function<void()> OnTimer;

    void SetEnabled(bool enabled);
    bool Enabled() const { return enabled; }
    // True while the wait for the next tick runs; never inside the handler.
    bool Waiting() const { return timer.isActive(); }

private:
    void Tick();

    QTimer timer;
    bool enabled = false;
};
