// The six pictures the front panel draws with, owned by the main window from its creation to its
// close. All are QImage::Format_RGB32 and are always drawn opaque.
#pragma once

#include <QImage>

struct FacePictures {
    QImage GlyphScratch;   // sub-rectangle cut out of another picture (QImage::copy serves instead)
    QImage FaceBuffer;     // the device face (face.bmp), back buffer of the whole window
    QImage LcdBuffer;      // 257 x 60, the LCD as the device shows it
    QImage IndicatorStrip; // 257 x 23, face.bmp at (70, 110): every indicator lit
    QImage WatchBuffer;    // 77 x 51, the watch display
    QImage GlyphSheet;     // 187 x 64, digits.bmp: watch digits and seven-segment slices
    QRgb LcdBackground = 0xFFFFFFFF;
};

// Places in the face the program relies on.
constexpr int FaceWidth = 745;
constexpr int FaceHeight = 700;
// The face's shell has rounded corners of this radius; the window is cut to them.
constexpr int FaceCornerRadius = 24;
constexpr int LcdX = 70, LcdY = 110, LcdWidth = 257, LcdHeight = 60;
constexpr int IndicatorStripHeight = 23;
constexpr int WatchX = 255, WatchY = 237, WatchWidth = 77, WatchHeight = 51;
constexpr int GlyphSheetWidth = 187, GlyphSheetHeight = 64;
