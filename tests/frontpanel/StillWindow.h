// The main window with its timers still, for tests that give every tick of the run timer
// themselves, and how many ticks the demo firmware needs for what they do.
#pragma once

#include "frontpanel/Main.h"

#include <QTest>

// Slices at the normal speed: the greeting, a key held and then left up long enough for the
// firmware's polling to see both, and a line computed (within 0.3 s).
constexpr int GreetingSlices = 20;
constexpr int HoldSlices = 16;
constexpr int ComputeSlices = 30;

// The window shown with its timers still: the test gives every run-timer tick.
inline void ShowStill(TMainForm& form)
{
    form.show();
    form.RunTimer.SetEnabled(false);
    form.RefreshTimer.stop();
    form.CursorTimer.stop();
    form.WatchTimer.stop();
}

// A key held on the PC keyboard and then let go, run(HoldSlices) giving the ticks after each; key
// is a typed character or a Qt key.
template <typename K, typename Ticks>
void HoldKey(TMainForm& form, K key, Ticks run)
{
    QTest::keyPress(&form, key);
    run(HoldSlices);
    QTest::keyRelease(&form, key);
    run(HoldSlices);
}
