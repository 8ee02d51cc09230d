#include "PasteTyper.h"

#include "host/CodePage1251.h"
#include "host/LatinLayout.h"
#include "host/VirtualKeys.h"
#include "keypad/Keys.h"

#include <QList>

void TPasteTyper::Start(const QString& text, bool latinLetters)
{
    Stop();
    items.clear();
    skipped = 0;
    tick = 0;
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
            ++skipped;
            continue;
        }
        items.push_back(int16_t(code));
    }
    active = true;
}

bool TPasteTyper::Tick()
{
    if (!active)
        return false;
    const size_t item = tick / (2 * HoldTicks), phase = tick % (2 * HoldTicks);
    ++tick;
    if (item >= items.size()) {
        active = false;
        return true;
    }
    if (phase == 0) {
        if (items[item] == EnterItem)
            Keys::FormKeyDown(VirtualKey::Return, false);
        else
            Keys::FormKeyPress(uint8_t(items[item]));
        holding = true;
    } else if (phase == HoldTicks) {
        Keys::FormKeyUp();
        holding = false;
    }
    return false;
}

void TPasteTyper::Stop()
{
    if (holding)
        Keys::FormKeyUp();
    holding = false;
    active = false;
}
