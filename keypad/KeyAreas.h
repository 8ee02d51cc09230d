// Where the keys of the face are: six grids of equal rectangles in window client coordinates.
#pragma once

#include "core/Keyboard.h" // HaltKey and CloseKey

#include <cstdint>

struct KeyAreaGroup {
    int32_t X0, Y0; // top-left corner of the group's first key
    int32_t KeyWidth, KeyHeight;
    int32_t PitchX, PitchY; // from one column's (row's) left (top) edge to the next one's
    int32_t Columns, Count;
};

// Key indices are given out in group order from 1; key i of a group (0-based) lies in column
// i mod Columns, row i div Columns.
inline constexpr KeyAreaGroup KeyAreas[6] = {
    {53, 335, 40, 20, 63, 54, 5, 10},  // 1..10
    {53, 442, 40, 20, 63, 54, 1, 1},   // 11
    {117, 436, 40, 30, 63, 42, 10, 4}, // 12..15
    {53, 490, 40, 30, 63, 53, 5, 20},  // 16..35
    {419, 153, 59, 57, 64, 64, 5, 40}, // 36..75
    {474, 67, 75, 50, 127, 64, 2, 2},  // 76..77
};

constexpr int32_t FaceKeyCount = 77;
constexpr int32_t NoFaceKey = FaceKeyCount + 1;

// The key under (x, y): 1..77, or NoFaceKey when the point is on no key.
int32_t FindKeyAt(int32_t x, int32_t y);

struct KeyRectangle {
    int32_t X, Y, Width, Height;
};
// The rectangle of face key 1..77; an index past the groups is looked up in the last group.
KeyRectangle KeyRectangleOf(int32_t key);

// Releases the mouse key (KeyIndex1 = 0) when (x, y) is no longer inside its rectangle.
void TrackMouseKey(int32_t x, int32_t y);
