// What the picture generator adds to the front panel's layout: the colours of the glass and the
// segment letters the slices are drawn from.
#pragma once

#include "frontpanel/FaceLayout.h"
#include "keypad/KeyAreas.h"
#include "frontpanel/PictureFiles.h"

#include <cstdint>

namespace Artwork {

// Colours of the liquid-crystal glass: the unlit background and the ink of a lit element. The ink
// is the black the emulator uses for lit dots, so indicators, digits and dots look alike.
constexpr uint32_t LcdBackground = 0xFFB3BEA5;
constexpr uint32_t LcdInk = 0xFF000000;

// Segment bits of a segment code.
// clang-format off
enum Segment { SegA, SegB, SegC, SegD, SegE, SegF, SegG, SegmentCount };
// clang-format on

// The three segment bits of each slice's index (FaceLayout's slice tables), the first being bit 0.
constexpr Segment UpperIndexSegments[3] = {SegA, SegB, SegF};
constexpr Segment MiddleLeftIndexSegments[3] = {SegE, SegF, SegG};
constexpr Segment MiddleRightIndexSegments[3] = {SegB, SegC, SegG};
constexpr Segment LowerIndexSegments[3] = {SegC, SegD, SegE};

} // namespace Artwork
