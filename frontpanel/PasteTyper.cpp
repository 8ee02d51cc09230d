/*
 * Turns pasted text into key presses sent one at a time. Start converts the whole text to a queue
 * and records where characters were left out; Tick sends one entry whenever the key latch is free,
 * and Skipped derives its count from the queue position.
 */
#include "PasteTyper.h"

#include "host/CodePage1251.h"
#include "host/LatinLayout.h"
#include "host/VirtualKeys.h"
#include "keypad/KeyLatch.h"
#include "keypad/Keys.h"

#include <algorithm>

#include <QList>

void TPasteTyper::Start(const QString& text, bool latinLetters)
{
    Stop();
    items.clear();
    skippedAt.clear();
    next = 0;
    finished = false;
    const QList<uint> codePoints = text.toUcs4();
    for (qsizetype i = 0; i < codePoints.size(); ++i) {
        const uint c = codePoints[i];
        if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < codePoints.size() && codePoints[i + 1] == '\n')
                ++i;
            items.push_back(EnterItem);
            continue;
        }
        int code = c <= 0xFFFF ? UnicodeToCp1251(char16_t(c)) : -1;
        if (latinLetters && c > 0x20 && c < 0x7F)
            if (const int letter = CyrillicForLatinCharacter(char(c)); letter >= 0 && !TakesAlt(letter))
                code = letter;
        if (code < 0 || Keys::KeyOfCharacter(uint8_t(code)) == 0) {
            // Stores the number of items queued so far: when only the second of three characters
            // is left out this is 1, so it counts as passed once the third is typed.
            skippedAt.push_back(uint32_t(items.size()));
            continue;
        }
        items.push_back(int16_t(code));
    }
    active = true;
}

bool TPasteTyper::Tick()
{
    // The latch is checked before the end of the queue, so the paste ends only after the last key
    // is let go.
    if (!active || KeyLatch::Waiting(KeyLatch::Keyboard))
        return false;
    if (next >= items.size()) {
        active = false;
        finished = true;
        return true;
    }
    if (items[next] == EnterItem)
        Keys::FormKeyDown(VirtualKey::Return, false);
    else
        Keys::FormKeyPress(uint8_t(items[next]));
    Keys::FormKeyUp(); // the latch holds the key for the firmware
    ++next;
    return false;
}

void TPasteTyper::Stop() { active = false; }

int TPasteTyper::Skipped() const
{
    if (finished || next >= items.size())
        return int(skippedAt.size());
    // A character left out before the last one typed was passed; one after it was not reached.
    return int(std::lower_bound(skippedAt.begin(), skippedAt.end(), uint32_t(next)) - skippedAt.begin());
}
