// What the window draws over the face picture, never into it: held keys drawn pressed, the keyboard
// map (each key's PC key), and the tooltip text of a key. All in the face's own coordinates.
#pragma once

#include <QPainterPath>
#include <QRect>
#include <QString>
#include <cstdint>

class QPainter;

// The rectangle of face key 1..77 in face coordinates; empty for any other index.
QRect FaceKeyRect(int32_t key);

// Draws key 1..77 as held: darker, with the shading of a key pressed in.
void PaintPressedKey(QPainter& painter, int32_t key);

// Draws on every face key within area the PC key that presses it (with latinLetters, also the
// Latin key that types a letter key's letter, and no longer the characters those keys typed).
void PaintKeyboardMap(QPainter& painter, bool latinLetters, const QRect& area);

// The key's name, what it does and the PC key that presses it; empty for no face key.
QString KeyToolTip(int32_t key, bool latinLetters);

// The outline of the face, with its rounded corners, at the given scale.
QPainterPath FaceOutline(qreal scale);
