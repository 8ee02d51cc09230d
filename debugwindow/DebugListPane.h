// The disassembly pane: one instruction a line from ListStart, within the ROM or the RAM region;
// a press on the first address or on an instruction opens an edit in place.
#pragma once

#include "DebugPaneEditing.h"

#include <cstdint>
#include <functional>

class QPainter;

class TListPane {
public:
    explicit TListPane(TPaneEditing& editing) : editing(editing) {}

    TPaneControls Controls;

    uint16_t ListStart = 0; // always even
    uint16_t ListLow = 0;   // the listed region: the ROM's or the RAM's
    uint16_t ListHigh = 0x1FFF;

    // The breakpoint the window would run to, marked in the listing; negative: none.
    std::function<int32_t()> Breakpoint;

    void SetListOrigin(uint16_t address);
    // True when one of the lines shown starts at address.
    bool Shows(uint16_t address) const;
    // Lists from PC when PC is not on a line shown.
    void FollowPc();

    void ListGroupBoxClick();
    void ListBoxScroll(int position);
    void ListPaintBoxPaint(QPainter& painter);
    void ListPaintBoxMouseDown(int x, int y);
    void ListEditKeyDown(int key);
    void ListEditChange();

    // Sets the scroll bar from ListStart as a painting would, so that keys faster than the
    // repaints each scroll from where the last one left the listing.
    void UpdateScrollBar();

private:
    void SetScrollBar(uint16_t cursorAfterPage);

    TPaneEditing& editing;
};
