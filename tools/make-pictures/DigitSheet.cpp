#include "Artwork.h"
#include "PixelArt.h"
#include "Pictures.h"

using namespace FaceLayout;
using namespace Artwork;
using namespace std::string_view_literals;

namespace {

// Two dots, the lower one on the digits' base line.
const PixelArt::Pattern LitSeparator = {6, "......"
                                           "..##.."
                                           "..##.."
                                           "......"
                                           "..##.."
                                           "..##.."
                                           "......"sv};

// Points up at the day's label printed on the glass. The outer columns stay clear because the
// cells of neighbouring days share a column.
const PixelArt::Pattern DayMarker = {7, "...#..."
                                        "..###.."
                                        ".#####."
                                        ".#####."
                                        "......."
                                        "......."
                                        "......."sv};

void DrawWatchDigit(QImage& sheet, int x0, int y0, bool large, int digit)
{
    const int width = large ? LargeGlyphWidth : SmallGlyphWidth;
    const int height = large ? LargeGlyphHeight : SmallGlyphHeight;
    for (int s = 0; s < SegmentCount; ++s) {
        if (!(PixelArt::DigitSegments[digit] >> s & 1))
            continue;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (PixelArt::WatchSegmentPixel(large, Segment(s), x, y))
                    sheet.setPixel(x0 + x, y0 + y, LcdInk);
    }
}

// Draws into the sheet at (x0, y0) the part (columns from..to, rows top..bottom of a digit) of the
// segments that bits of index name, bit n naming segments[n].
void DrawSlicePart(QImage& sheet, int x0, int y0, int index, const Segment (&segments)[3], int from, int to, int top,
                   int bottom)
{
    for (int y = top; y <= bottom; ++y)
        for (int x = from; x <= to; ++x)
            for (int n = 0; n < 3; ++n)
                if ((index >> n & 1) && PixelArt::LcdSegmentPixel(segments[n], x, y))
                    sheet.setPixel(x0 + x, y0 + y - top, LcdInk);
}

} // namespace

QImage MakeDigitSheet()
{
    QImage sheet(GlyphSheetWidth, GlyphSheetHeight, QImage::Format_RGB32);
    sheet.fill(LcdBackground);

    // Glyph 10 of both rows is blank, and the dark separator is blank too: it lies inside the
    // blank small glyph.
    for (int n = 0; n < 10; ++n) {
        DrawWatchDigit(sheet, LargeGlyphWidth * n, LargeGlyphY, true, n);
        DrawWatchDigit(sheet, SmallGlyphWidth * n, SmallGlyphY, false, n);
    }
    PixelArt::Draw(sheet, SeparatorLitX, SeparatorSheetY, LitSeparator, LcdInk);
    for (int offset : DayOffsets)
        PixelArt::Draw(sheet, MarkerSheetX + offset, MarkerSheetY, DayMarker, LcdInk);

    const int middleBottom = UpperSliceHeight + MiddleSliceHeight - 1;
    for (int index = 0; index < 8; ++index) {
        DrawSlicePart(sheet, UpperSlices[index], UpperSliceY, index, UpperIndexSegments, 0, SliceWidth - 1, 0,
                      UpperSliceHeight - 1);
        DrawSlicePart(sheet, MiddleSlices[index], MiddleSliceY, index, MiddleLeftIndexSegments, 0, MiddleLeftWidth - 1,
                      UpperSliceHeight, middleBottom);
        DrawSlicePart(sheet, MiddleSlices[index], MiddleSliceY, index, MiddleRightIndexSegments, MiddleLeftWidth,
                      SliceWidth - 1, UpperSliceHeight, middleBottom);
        DrawSlicePart(sheet, LowerSlices[index], LowerSliceY, index, LowerIndexSegments, 0, SliceWidth - 1,
                      middleBottom + 1, SegmentDigitHeight - 1);
    }
    return sheet;
}
