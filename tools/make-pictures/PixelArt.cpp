/*
 * Turns fixed tables into pixels for the LCD and watch pictures. Letters and symbols are bitmaps
 * held as text, which Draw stamps onto an image; the letter functions pick one through Find, and
 * text drawing places several side by side. Segments are not bitmaps but short geometric
 * descriptions, and ShapePixel answers for one pixel at a time whether a segment covers it. The
 * digit codes say which segments make up a digit, so a caller combines them with the two segment
 * tests. The tables are constant and nothing is remembered between calls, so the functions can be
 * called in any order.
 */
#include "PixelArt.h"

#include <cstdlib>

namespace PixelArt {

namespace {

using namespace std::string_view_literals;

// One entry of a letter table. Shape only views its string literal, which lives as long as the
// program, so handing out references to entries is fine.
struct Letter {
    char Name;
    Pattern Shape;
};

// Narrow capitals: four columns, three for I and T, whose middle needs an odd width.
const Letter NarrowLetters[] = {
    {'A', {4, ".##."
              "#..#"
              "#..#"
              "####"
              "#..#"
              "#..#"
              "#..#"sv}},
    {'D', {4, "###."
              "#..#"
              "#..#"
              "#..#"
              "#..#"
              "#..#"
              "###."sv}},
    {'E', {4, "####"
              "#..."
              "#..."
              "###."
              "#..."
              "#..."
              "####"sv}},
    {'G', {4, ".##."
              "#..#"
              "#..."
              "#.##"
              "#..#"
              "#..#"
              ".###"sv}},
    {'H', {4, "#..#"
              "#..#"
              "#..#"
              "####"
              "#..#"
              "#..#"
              "#..#"sv}},
    {'I', {3, "###"
              ".#."
              ".#."
              ".#."
              ".#."
              ".#."
              "###"sv}},
    {'L', {4, "#..."
              "#..."
              "#..."
              "#..."
              "#..."
              "#..."
              "####"sv}},
    {'N', {4, "#..#"
              "##.#"
              "##.#"
              "#.##"
              "#.##"
              "#..#"
              "#..#"sv}},
    {'P', {4, "###."
              "#..#"
              "#..#"
              "###."
              "#..."
              "#..."
              "#..."sv}},
    {'R', {4, "###."
              "#..#"
              "#..#"
              "###."
              "#.#."
              "#..#"
              "#..#"sv}},
    {'S', {4, ".###"
              "#..."
              "#..."
              ".##."
              "...#"
              "...#"
              "###."sv}},
    {'T', {3, "###"
              ".#."
              ".#."
              ".#."
              ".#."
              ".#."
              ".#."sv}},
    {'U', {4, "#..#"
              "#..#"
              "#..#"
              "#..#"
              "#..#"
              "#..#"
              ".##."sv}},
};

// E, S and T are in the narrow table too, with other shapes; the function called decides which is
// used. Each letter here is five columns wide, so a row of them can be spaced evenly.
const Letter WideLetters[] = {
    {'E', {5, "#####"
              "#...."
              "#...."
              "####."
              "#...."
              "#...."
              "#####"sv}},
    {'F', {5, "#####"
              "#...."
              "#...."
              "####."
              "#...."
              "#...."
              "#...."sv}},
    {'K', {5, "#...#"
              "#..#."
              "#.#.."
              "##..."
              "#.#.."
              "#..#."
              "#...#"sv}},
    {'M', {5, "#...#"
              "##.##"
              "#.#.#"
              "#.#.#"
              "#...#"
              "#...#"
              "#...#"sv}},
    {'S', {5, ".####"
              "#...."
              "#...."
              ".###."
              "....#"
              "....#"
              "####."sv}},
    {'T', {5, "#####"
              "..#.."
              "..#.."
              "..#.."
              "..#.."
              "..#.."
              "..#.."sv}},
    {'W', {5, "#...#"
              "#...#"
              "#...#"
              "#.#.#"
              "#.#.#"
              "##.##"
              "#...#"sv}},
};

// A hollow box shown for a character without an entry, so a forgotten letter is visible in the
// picture instead of leaving a gap. It is five columns wide even among narrow letters, and the
// text functions count it with that width.
const Pattern Missing = {5, "#####"
                            "#...#"
                            "#...#"
                            "#...#"
                            "#...#"
                            "#...#"
                            "#####"sv};

// Searches from first up to, but not including, last, and takes the first match. The comparison is
// exact: a lower-case letter or a space has no entry and yields the box. The caller never gets a
// null and needs no check.
const Pattern& Find(const Letter* first, const Letter* last, char c)
{
    for (; first != last; ++first)
        if (first->Name == c)
            return first->Shape;
    return Missing;
}

// One segment as lines of pixels: rows for a horizontal segment, columns for a vertical one. Each
// line runs from From + inset to To - inset, which bevels the segment's ends.
struct SegmentShape {
    // Decides the meaning of the other fields: when true, lines are counted along y and run along
    // x; when false, the reverse.
    bool Horizontal;
    // The top row of a horizontal segment or the left column of a vertical one.
    int FirstLine;
    // Both ends belong to the segment: 3 to 11 is nine pixels.
    int From, To;
    // One inset per line, starting at FirstLine. A table entry that lists two leaves the third at
    // zero, where it is not used.
    int Insets[3];
    // At most 3, because each line needs its own entry in Insets.
    int Thickness;
};

// Turns the pixel into a line number within the segment and a position along it, so one test
// serves both directions. For the LCD's segment a, {true, 0, 3, 11, {0, 1}, 2}, row 0 covers x
// from 3 to 11, row 1 covers 4 to 10, and row 2 is outside.
bool ShapePixel(const SegmentShape& shape, int x, int y)
{
    const int line = (shape.Horizontal ? y : x) - shape.FirstLine;
    const int along = shape.Horizontal ? x : y;
    // This must come before the last test, which uses line as an index into Insets.
    if (line < 0 || line >= shape.Thickness)
        return false;
    return along >= shape.From + shape.Insets[line] && along <= shape.To - shape.Insets[line];
}

// Segments a..g of the LCD's 15 x 20 digit. Each stays inside the slices that carry it: a, b and f
// in the upper seven rows, e, f and g in the left and b, c and g in the right part of the middle
// seven rows, c, d and e in the lower six.
const SegmentShape LcdSegments[Artwork::SegmentCount] = {
    {true, 0, 3, 11, {0, 1}, 2},    // a
    {false, 12, 2, 8, {1, 0}, 2},   // b
    {false, 12, 11, 17, {1, 0}, 2}, // c
    {true, 18, 3, 11, {1, 0}, 2},   // d
    {false, 1, 11, 17, {0, 1}, 2},  // e
    {false, 1, 2, 8, {0, 1}, 2},    // f
    {true, 9, 3, 11, {0, 0}, 2},    // g
};

// The watch's large digit, 17 x 25, three pixels thick with pointed ends.
const SegmentShape LargeSegments[Artwork::SegmentCount] = {
    {true, 1, 4, 12, {1, 0, 1}, 3},    // a
    {false, 12, 4, 10, {1, 0, 1}, 3},  // b
    {false, 12, 14, 20, {1, 0, 1}, 3}, // c
    {true, 21, 4, 12, {1, 0, 1}, 3},   // d
    {false, 2, 14, 20, {1, 0, 1}, 3},  // e
    {false, 2, 4, 10, {1, 0, 1}, 3},   // f
    {true, 11, 4, 12, {1, 0, 1}, 3},   // g
};

// The watch's small digit, 12 x 19, two pixels thick.
const SegmentShape SmallSegments[Artwork::SegmentCount] = {
    {true, 1, 3, 8, {0, 1}, 2},    // a
    {false, 9, 3, 8, {1, 0}, 2},   // b
    {false, 9, 11, 16, {1, 0}, 2}, // c
    {true, 17, 3, 8, {1, 0}, 2},   // d
    {false, 1, 11, 16, {0, 1}, 2}, // e
    {false, 1, 3, 8, {0, 1}, 2},   // f
    {true, 9, 3, 8, {0, 0}, 2},    // g
};

} // namespace

// The character for a pixel is found at row * Width + column: in a pattern four wide, row 2,
// column 1 is character 9. Rows must therefore be of equal length, since one character too few
// would shift all that follow. The pattern has to fit inside the image at (x, y), as nothing is
// clipped here.
void Draw(QImage& image, int x, int y, const Pattern& pattern, QRgb ink)
{
    for (int row = 0; row < pattern.Height(); ++row)
        for (int column = 0; column < pattern.Width; ++column)
            if (pattern.Rows[std::size_t(row * pattern.Width + column)] == '#')
                image.setPixel(x + column, y + row, ink);
}

const Pattern& NarrowLetter(char c) { return Find(std::begin(NarrowLetters), std::end(NarrowLetters), c); }
const Pattern& WideLetter(char c) { return Find(std::begin(WideLetters), std::end(WideLetters), c); }

int NarrowTextWidth(std::string_view text)
{
    // Starting at -1 takes back the clear column counted after the last letter: "HI" gives -1 + 5
    // + 4 = 8, which is 4 + 1 + 3.
    int width = -1;
    for (char c : text)
        width += NarrowLetter(c).Width + 1;
    // Only empty text is still negative here, because even the narrowest letter adds 4.
    return width < 0 ? 0 : width;
}

void DrawNarrowText(QImage& image, int x, int y, std::string_view text, QRgb ink)
{
    for (char c : text) {
        Draw(image, x, y, NarrowLetter(c), ink);
        x += NarrowLetter(c).Width + 1;
    }
}

// Sand run through: the device is busy.
const Pattern Hourglass = {9, "#########"
                              ".#.....#."
                              "..#...#.."
                              "...#.#..."
                              "....#...."
                              "...#.#..."
                              "..#.#.#.."
                              ".#.###.#."
                              "#########"sv};

// Only the outline is ink; the inside keeps whatever the image had there.
const Pattern ShiftArrow = {11, ".....#....."
                                "....#.#...."
                                "...#...#..."
                                "..#.....#.."
                                ".#.......#."
                                "####...####"
                                "...#...#..."
                                "...#...#..."
                                "...#...#..."
                                "...#####..."sv};

// Seven columns by four rows. DownTriangle has the same rows in reverse order, so a change to one
// needs the same change to the other.
const Pattern UpTriangle = {7, "...#..."
                               "..###.."
                               ".#####."
                               "#######"sv};

const Pattern DownTriangle = {7, "#######"
                                 ".#####."
                                 "..###.."
                                 "...#..."sv};

// The point is at column 0 of the middle row. RightTriangle is its mirror image, with the point at
// column 3.
const Pattern LeftTriangle = {4, "...#"
                                 "..##"
                                 ".###"
                                 "####"
                                 ".###"
                                 "..##"
                                 "...#"sv};

const Pattern RightTriangle = {4, "#..."
                                  "##.."
                                  "###."
                                  "####"
                                  "###."
                                  "##.."
                                  "#..."sv};

// Five by seven like the wide letters, so it lines up with them at the same y.
const Pattern Sigma = {5, "#####"
                          "#...."
                          ".#..."
                          "..#.."
                          ".#..."
                          "#...."
                          "#####"sv};

// An almost empty battery: one bar left.
const Pattern Battery = {14, "############.."
                             "#..........#.."
                             "#.##.......###"
                             "#.##.......###"
                             "#.##.......###"
                             "#..........#.."
                             "############.."sv};

// Two blocks of 3 x 3 with four clear rows between them, ten rows in all.
const Pattern Colon = {3, "###"
                          "###"
                          "###"
                          "..."
                          "..."
                          "..."
                          "..."
                          "###"
                          "###"
                          "###"sv};

// Bit 0 is segment a and bit 6 is g. The digit 1 is 0x06, bits 1 and 2, so b and c; 2 is 0x5B, so
// a, b, d, e and g. The 6 has its top bar and the 9 its bottom bar, while the 7 has no f.
const uint8_t DigitSegments[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};

// The segment is used directly as an index, so it must be one of a to g. Coordinates need no such
// care: a pixel outside the digit belongs to no segment.
bool LcdSegmentPixel(Artwork::Segment s, int x, int y) { return ShapePixel(LcdSegments[s], x, y); }

// Coordinates count from the top-left corner of the digit of the chosen size, and the same pixel
// can differ between them. Segment g covers rows 9 and 10 of the small digit, but rows 11 to 13 of
// the large one, where the middle row runs from x = 4 to 12 and the outer two from 5 to 11.
bool WatchSegmentPixel(bool large, Artwork::Segment s, int x, int y)
{
    return ShapePixel(large ? LargeSegments[s] : SmallSegments[s], x, y);
}

} // namespace PixelArt
