#include "Watch.h"

#include "PictureCopy.h"

namespace {

constexpr int BlankGlyph = 10;
constexpr int LargeX[4] = {2, 19, 42, 59};
constexpr int LargeWidth = 17, LargeHeight = 25;
constexpr int SmallX[2] = {51, 64};
constexpr int SmallY = 30, SmallWidth = 12, SmallHeight = 19, SmallSheetY = 25;
constexpr int SeparatorX = 35, SeparatorY = 19, SeparatorWidth = 6, SeparatorHeight = 7;
constexpr int SeparatorDarkX = 127, SeparatorLitX = 133, SeparatorSheetY = 26;
constexpr int MarkerStripX = 3, MarkerStripY = 42, MarkerStripWidth = 46, MarkerSize = 7;
constexpr int MarkerSheetX = 133, MarkerSheetY = 35;
// By the day's number, 1 = Sunday .. 7 = Saturday; Monday stands leftmost.
constexpr int DayOffsets[8] = {0, 39, 0, 7, 13, 20, 26, 33};

int Tens(int value) { return value / 10; }
int TensOrBlank(int value) { return value / 10 == 0 ? BlankGlyph : value / 10; }

} // namespace

bool Watch::UpdateWatch(int32_t watchMode, const ClockReading& now)
{
    int large[4];
    int small[2];
    bool separatorLit;
    switch (watchMode) {
    case 0:
    case 1:
        large[0] = TensOrBlank(now.Hour);
        large[1] = now.Hour % 10;
        large[2] = Tens(now.Minute);
        large[3] = now.Minute % 10;
        break;
    case 2:
        large[0] = TensOrBlank(now.Day);
        large[1] = now.Day % 10;
        large[2] = TensOrBlank(now.Month);
        large[3] = now.Month % 10;
        break;
    default:
        return false;
    }
    if (watchMode == 0) {
        small[0] = Tens(now.Second);
        small[1] = now.Second % 10;
        separatorLit = now.Millisecond > 500;
    } else if (watchMode == 1) {
        small[0] = TensOrBlank(now.Month);
        small[1] = now.Month % 10;
        separatorLit = true;
    } else {
        const int year = (now.Year % 100 + 100) % 100;
        small[0] = Tens(year);
        small[1] = year % 10;
        separatorLit = false;
    }

    QImage& buffer = Pictures.WatchBuffer;
    const QImage& sheet = Pictures.GlyphSheet;
    const QRgb background = Pictures.LcdBackground;
    bool changed = false;
    for (int n = 0; n < 4; ++n) {
        if (LargeDigits[n] == large[n])
            continue;
        CopyRect(buffer, LargeX[n], 0, sheet, LargeWidth * large[n], 0, LargeWidth, LargeHeight, background);
        LargeDigits[n] = large[n];
        changed = true;
    }
    for (int n = 0; n < 2; ++n) {
        if (SmallDigits[n] == small[n])
            continue;
        CopyRect(buffer, SmallX[n], SmallY, sheet, SmallWidth * small[n], SmallSheetY, SmallWidth, SmallHeight,
                 background);
        SmallDigits[n] = small[n];
        changed = true;
    }
    if (SeparatorLit != separatorLit) {
        CopyRect(buffer, SeparatorX, SeparatorY, sheet, separatorLit ? SeparatorLitX : SeparatorDarkX,
                 SeparatorSheetY, SeparatorWidth, SeparatorHeight, background);
        SeparatorLit = separatorLit;
        changed = true;
    }
    // A reading without a valid weekday leaves the marker as it stands.
    if (DayOfWeek != now.DayOfWeek && now.DayOfWeek >= 1 && now.DayOfWeek <= 7) {
        const int offset = DayOffsets[now.DayOfWeek];
        FillRect(buffer, MarkerStripX, MarkerStripY, MarkerStripWidth, MarkerSize, background);
        CopyRect(buffer, MarkerStripX + offset, MarkerStripY, sheet, MarkerSheetX + offset, MarkerSheetY, MarkerSize,
                 MarkerSize, background);
        DayOfWeek = now.DayOfWeek;
        changed = true;
    }
    return changed;
}
