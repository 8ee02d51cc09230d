/*
 * Turns a clock reading into glyph numbers and copies to the buffer only the elements that differ
 * from the last drawing. UpdateWatch first chooses digits and separator for the mode, then
 * compares them with the stored fields, and stores each new value right after drawing it. The
 * fields must therefore keep matching WatchBuffer: anything else that repaints the buffer would
 * leave elements that are not redrawn.
 */
#include "Watch.h"

#include "FaceLayout.h"
#include "PictureCopy.h"

using namespace FaceLayout;

namespace {

int Tens(int value) { return value / 10; }
// Blanks a leading zero: 9 gives BlankGlyph, 12 gives 1.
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
        // The fields stay untouched too, so a later valid mode redraws only what differs.
        return false;
    }
    if (watchMode == 0) {
        small[0] = Tens(now.Second);
        small[1] = now.Second % 10;
        // Dark through millisecond 500 and lit from 501, so it blinks once a second.
        separatorLit = now.Millisecond > 500;
    } else if (watchMode == 1) {
        small[0] = TensOrBlank(now.Month);
        small[1] = now.Month % 10;
        separatorLit = true;
    } else {
        // The second remainder keeps a negative year in 0..99: -1 gives 99, while 2024 gives 24.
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
        // The initial -1 matches no digit, which forces the first drawing.
        if (LargeDigits[n] == large[n])
            continue;
        CopyRect(buffer, LargeDigitX[n], 0, sheet, LargeGlyphWidth * large[n], LargeGlyphY, LargeGlyphWidth,
                 LargeGlyphHeight, background);
        LargeDigits[n] = large[n];
        changed = true;
    }
    for (int n = 0; n < 2; ++n) {
        if (SmallDigits[n] == small[n])
            continue;
        CopyRect(buffer, SmallDigitX[n], SmallDigitY, sheet, SmallGlyphWidth * small[n], SmallGlyphY, SmallGlyphWidth,
                 SmallGlyphHeight, background);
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
        // The day is numbered from Sunday, the strip starts with Monday.
        const int offset = DayOffsets[(now.DayOfWeek + 5) % 7];
        // The old marker sits at another offset, so the whole strip is cleared first. Sunday (1)
        // uses entry 6 of DayOffsets, Monday (2) entry 0.
        FillRect(buffer, MarkerStripX, MarkerStripY, MarkerStripWidth, MarkerSize, background);
        CopyRect(buffer, MarkerStripX + offset, MarkerStripY, sheet, MarkerSheetX + offset, MarkerSheetY, MarkerSize,
                 MarkerSize, background);
        DayOfWeek = now.DayOfWeek;
        changed = true;
    }
    return changed;
}
