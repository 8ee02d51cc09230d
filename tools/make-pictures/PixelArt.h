// Pixel patterns for what the LCD shows: the indicator symbols, their lettering, the watch's day
// labels and the seven-segment shapes. Everything on the glass is drawn pixel by pixel in one ink,
// as a real display shows it, never smoothed.
#pragma once

#include "Artwork.h"

#include <QImage>
#include <string_view>

namespace PixelArt {

// Rows of '#' (ink) and '.' (clear), Width characters each, one after another.
struct Pattern {
    int Width;
    std::string_view Rows;
    int Height() const { return int(Rows.size()) / Width; }
};

// Draws the ink of pattern with its top-left corner at (x, y); clear places stay as they are.
void Draw(QImage& image, int x, int y, const Pattern& pattern, QRgb ink);

// Lettering for the indicators: narrow capitals 7 rows high.
const Pattern& NarrowLetter(char c);
// Capitals 5 x 7, for single-letter indicators and the day labels.
const Pattern& WideLetter(char c);
// Width of text in narrow letters with one clear column between letters.
int NarrowTextWidth(std::string_view text);
void DrawNarrowText(QImage& image, int x, int y, std::string_view text, QRgb ink);

// The symbols of the upper strip.
extern const Pattern Hourglass, ShiftArrow, UpTriangle, DownTriangle, LeftTriangle, RightTriangle, Sigma,
    Battery, Colon;

// The segment code of each decimal digit (bit n = segment n of Artwork::Segment).
extern const uint8_t DigitSegments[10];

// Whether pixel (x, y) of a 15 x 20 LCD digit belongs to segment s.
bool LcdSegmentPixel(Artwork::Segment s, int x, int y);
// Whether pixel (x, y) of a watch digit (large 17 x 25 or small 12 x 19) belongs to segment s.
bool WatchSegmentPixel(bool large, Artwork::Segment s, int x, int y);

} // namespace PixelArt
