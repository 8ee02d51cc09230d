/*
 * Converts between window points and face keys by walking the groups in order while counting their
 * keys, and lets go of the mouse key once the pointer leaves its rectangle.
 */
#include "KeyAreas.h"

#include "KeyLatch.h"
#include "core/Def.h"

int32_t FindKeyAt(int32_t x, int32_t y)
{
    int32_t k = 1;
    for (const KeyAreaGroup& g : KeyAreas) {
        // Rows past the last are excluded only by i < Count, not by a bound on y.
        if (x >= g.X0 && x < g.X0 + g.PitchX * g.Columns && (x - g.X0) % g.PitchX < g.KeyWidth && y >= g.Y0 &&
            (y - g.Y0) % g.PitchY < g.KeyHeight) {
            // Point (60, 445) gives i = 0 + 2 * 5 = 10 in the first group, which has only 10 keys,
            // so the search goes on and finds key 11.
            const int32_t i = (x - g.X0) / g.PitchX + ((y - g.Y0) / g.PitchY) * g.Columns;
            if (i < g.Count)
                return k + i;
        }
        k += g.Count;
    }
    // All counts added to 1 make 78, which is NoFaceKey.
    return k;
}

KeyRectangle KeyRectangleOf(int32_t key)
{
    int32_t first = 1;
    const KeyAreaGroup* group = &KeyAreas[5];
    for (const KeyAreaGroup& g : KeyAreas) {
        if (first + g.Count > key) {
            group = &g;
            break;
        }
        first += g.Count;
    }
    // When the loop runs out, first is 78; this sets it back to 76.
    if (group == &KeyAreas[5])
        first = FaceKeyCount - KeyAreas[5].Count + 1;
    const int32_t i = key - first;
    return {group->X0 + (i % group->Columns) * group->PitchX, group->Y0 + (i / group->Columns) * group->PitchY,
            group->KeyWidth, group->KeyHeight};
}

void TrackMouseKey(int32_t x, int32_t y)
{
    const int32_t held = KeyLatch::Held(KeyLatch::Mouse);
    if (held == 0)
        return;
    const KeyRectangle r = KeyRectangleOf(held);
    if (x < r.X || x >= r.X + r.Width || y < r.Y || y >= r.Y + r.Height)
        KeyLatch::Release(KeyLatch::Mouse);
}
