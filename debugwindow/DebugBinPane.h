// The binary editor: RAM as lines of 16 bytes from BinStart, shown as bytes or words and as
// characters, each changed in place. It reads and writes Memory directly, only at RAM addresses.
#pragma once

#include "DebugPaneEditing.h"

#include <cstdint>

class QPainter;
class TChanges;
class QRadioButton;

class TBinPane {
public:
    explicit TBinPane(TPaneEditing& editing) : editing(editing) {}

    TPaneControls Controls;
    // The bytes the last step changed, drawn in another colour; may be null.
    const TChanges* Changes = nullptr;

    uint16_t BinStart = 0x2000; // a multiple of 16; the page lies below 0x10000
    int BinUnit = 1;            // 1: bytes, 2: words

    void BinGroupBoxClick();
    void BinBoxScroll(int position);
    void BinPaintBoxPaint(QPainter& painter);
    void BinPaintBoxMouseDown(int x, int y);
    void BinEditKeyDown(int key);
    void BinEditChange();
    void BinRadioButtonClick(const QRadioButton* button);

    // Sets the scroll bar from BinStart as a painting would.
    void UpdateScrollBar();

private:
    TPaneEditing& editing;
};
