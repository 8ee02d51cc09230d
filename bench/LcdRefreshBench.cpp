// The refresh timer's work every 32 ms: idle (the common case) and with every shown byte changed.
#include "core/Def.h"
#include "frontpanel/Lcd.h"

#include <benchmark/benchmark.h>

#include <cstring>

namespace {

FacePictures BenchPictures()
{
    FacePictures p;
    p.LcdBuffer = QImage(LcdWidth, LcdHeight, QImage::Format_RGB32);
    p.IndicatorStrip = QImage(LcdWidth, IndicatorStripHeight, QImage::Format_RGB32);
    p.IndicatorStrip.fill(0xFF203040);
    p.GlyphSheet = QImage(GlyphSheetWidth, GlyphSheetHeight, QImage::Format_RGB32);
    p.GlyphSheet.fill(0xFF405060);
    p.LcdBackground = 0xFFC0D0B0;
    return p;
}

void LcdRefreshIdle(benchmark::State& state)
{
    ClearMachine();
    FacePictures pictures = BenchPictures();
    Lcd lcd{pictures};
    lcd.ResetForShow();
    lcd.RefreshStep();
    for (auto _ : state) {
        if (lcd.RefreshStep()) {
            state.SkipWithError("an idle refresh drew something");
            break;
        }
    }
}
BENCHMARK(LcdRefreshIdle);

void LcdRefreshAllChanged(benchmark::State& state)
{
    ClearMachine();
    FacePictures pictures = BenchPictures();
    Lcd lcd{pictures};
    lcd.ResetForShow();
    lcd.RefreshStep();
    uint8_t fill = 0;
    for (auto _ : state) {
        // 0x00 and 0xFF alternate, so every row, indicator byte and digit code differs each time.
        fill = uint8_t(~fill);
        std::memset(DisplayRam, fill, LcdTrackedBytes);
        if (!lcd.RefreshStep()) {
            state.SkipWithError("a full change drew nothing");
            break;
        }
    }
}
BENCHMARK(LcdRefreshAllChanged);

} // namespace
