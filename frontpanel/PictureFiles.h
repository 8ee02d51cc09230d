// Creating the six pictures and filling them from "face.bmp" and "digits.bmp".
#pragma once

#include "Pictures.h"

class QSize; // declared only: the web page's build reads this header without Qt

constexpr int FaceBufferWidth = 747; // the face picture before face.bmp gives it its own size
constexpr int LcdBackgroundX = 68, LcdBackgroundY = 108;

// The pictures at their creation sizes, blank (white); GlyphScratch without a size.
void CreatePictures(FacePictures& pictures);

// The smallest face.bmp the window can use: one that holds the LCD, the watch, the LCD background's
// pixel and every key the mouse presses.
QSize FaceSizeNeeded();

// The picture loading of the show sequence: digits.bmp into GlyphSheet; face.bmp into FaceBuffer
// with IndicatorStrip, WatchBuffer and LcdBackground taken from it. A file that is missing, cannot
// be read as a whole picture, is no regular file (a FIFO is never waited on) or is smaller than
// FaceSizeNeeded() (digits.bmp: the glyph sheet's 187 x 64) gets the warning "Failed to load the
// file " + its name, with the reason on a second line where there is one to tell, and the
// program's built-in picture of that name (the resource :/pv27/NAME, from the library
// pv27builtinpictures) takes its place. Where that is not linked in either, the pictures it would
// fill keep their blank content (LcdBackground white). Returns whether a face was loaded.
bool LoadPictures(FacePictures& pictures);
