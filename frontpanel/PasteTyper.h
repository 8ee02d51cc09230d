// Paste text: types a text through the PC keyboard's character path (shift byte included), one
// character per few run-timer ticks, so that the firmware sees every key go down and up.
#pragma once

#include <QString>
#include <cstdint>
#include <vector>

class TPasteTyper {
public:
    // Each character is held this many ticks and then released as long before the next one.
    static constexpr int HoldTicks = 4;

    // Replaces any paste under way. Line ends (LF, CR or CR LF) press the Enter key; with
    // latinLetters, Latin letters type the Russian layout's letter on their key. Characters that
    // would press no key are left out and counted in Skipped().
    void Start(const QString& text, bool latinLetters);
    // Called at the start of each run-timer tick that runs the processor. True at the tick the
    // paste ends (its last key released).
    bool Tick();
    // Ends the paste now; a key it holds is released.
    void Stop();

    bool Active() const { return active; }
    int Skipped() const { return skipped; }
    int Count() const { return int(items.size()); }

private:
    static constexpr int16_t EnterItem = -1;
    std::vector<int16_t> items; // code page 1251 characters, or EnterItem
    size_t tick = 0;
    int skipped = 0;
    bool active = false;
    bool holding = false;
};
