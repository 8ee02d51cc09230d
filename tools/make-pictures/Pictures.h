// The two pictures the emulator needs beside it, drawn from nothing but the layout tables.
#pragma once

#include <QImage>
#include <QPainter>

// digits.bmp: watch digits, separators, day markers and the seven-segment slices.
QImage MakeDigitSheet();

// face.bmp: the device's face with every indicator lit and the watch undriven.
QImage MakeFace(const QImage& digitSheet);

// The desktop icon, size x size pixels with a transparent surrounding, drawn from the face.
QImage MakeIcon(const QImage& face, int size);
constexpr int IconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

// Parts of the face, each drawn onto the whole face picture.
void DrawLcdWindow(QImage& face);
void DrawWatchWindow(QImage& face, const QImage& digitSheet);
void DrawKeys(QPainter& painter);
