// The disassembly pane: one instruction a line from ListStart, within the ROM or the RAM region,
// and with symbols a line "name:" before each labelled instruction; a press on the first address
// or on an instruction opens an edit in place.
#pragma once

#include "DebugPaneEditing.h"

#include <cstdint>
#include <functional>
#include <vector>

class QPainter;
class DebugSession;
class TPaintBox;

class TListPane {
public:
    explicit TListPane(TPaneEditing& editing) : editing(editing) {}

    TPaneControls Controls;

    uint16_t ListStart = 0; // always even
    uint16_t ListLow = 0;   // the listed region: the ROM's or the RAM's
    uint16_t ListHigh = 0x1FFF;

    // The breakpoint the window would run to, marked in the listing; negative: none.
    std::function<int32_t()> Breakpoint;
    // The engine whose breakpoints the listing marks too; may be null.
    DebugSession* Engine = nullptr;

    void SetListOrigin(uint16_t address);
    // True when one of the lines shown starts at address.
    bool Shows(uint16_t address) const;
    // Lists from PC when PC is not on a line shown.
    void FollowPc();
    // The address of the instruction on line l of the pane, or of the one a label line names; -1
    // below the last line.
    int32_t AddressOfLine(int line) const;

    // One line of the pane: an instruction, or the label line before a labelled one.
    struct ListLine {
        uint16_t Address;
        bool Label;
    };
    // The lines of the page from ListStart, as many as fit; after is where the next page starts.
    std::vector<ListLine> PageLines(uint16_t& after) const;

    void ListGroupBoxClick();
    void ListBoxScroll(int position);
    void ListPaintBoxPaint(QPainter& painter);
    // The margin beside the listing: a dot on each line with a breakpoint of the engine (a ring
    // when it is disabled).
    void MarginPaint(QPainter& painter, const TPaintBox* margin);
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
