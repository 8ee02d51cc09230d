// Paste text: types a text through the PC keyboard's character path (shift byte included), one
// character at a time, each held and let go as the key latch's minimum says (keypad/KeyLatch.h),
// so that the firmware sees every key go down and up.
#pragma once

#include <QString>
#include <cstdint>
#include <vector>

class TPasteTyper {
public:
    // Replaces any paste under way. Line ends (LF, CR or CR LF) press the Enter key; with
    // latinLetters, Latin letters type the Russian layout's letter on their key. Characters that
    // would press no key are left out; Skipped() counts those the paste has come past.
    void Start(const QString& text, bool latinLetters);
    // Called at the start of each run-timer tick that runs the processor: the next character is
    // typed once the latch has let the last one go. True at the tick the paste ends.
    bool Tick();
    // Ends the paste now; a key it holds is released.
    void Stop();

    bool Active() const { return active; }
    // The characters left out among those the paste has typed or passed: all of them once it ran
    // to its end, only those before the point where it was stopped otherwise.
    int Skipped() const;
    int Count() const { return int(items.size()); }

private:
    static constexpr int16_t EnterItem = -1;
    std::vector<int16_t> items; // code page 1251 characters, or EnterItem
    // For each character left out, the number of items that came before it.
    std::vector<uint32_t> skippedAt;
    size_t next = 0;
    bool active = false;
    bool finished = false;
};
