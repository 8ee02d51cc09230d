// The register pane: R0..PC and PSW, one a line from RegTop, with the flag letters on the last line.
#pragma once

class TChanges;

#include "DebugPaneEditing.h"

class QPainter;

class TRegPane {
public:
    explicit TRegPane(TPaneEditing& editing) : editing(editing) {}

    TPaneControls Controls;
    // The registers the last step changed, drawn in another colour; may be null.
    const TChanges* Changes = nullptr;

    int RegTop = 0; // the register index on the first line

    void RegGroupBoxClick();
    void RegBoxScroll(int position);
    void RegPaintBoxPaint(QPainter& painter);
    void RegPaintBoxMouseDown(int x, int y);
    void RegEditKeyDown(int key);
    void RegEditChange();

    // Sets the scroll bar from RegTop as a painting would.
    void UpdateScrollBar();

private:
    TPaneEditing& editing;
};
