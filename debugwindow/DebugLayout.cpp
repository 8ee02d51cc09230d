/*
 * Holds the rows that describe the window's controls and the arithmetic that moves and stretches
 * controls when their parent changes size. Place sets a control's geometry and records it together
 * with the parent's size at that moment. ParentResized later works out the new geometry from that
 * record, not from where the control is now, so repeated resizing adds up no error and shrinking
 * then growing back restores the first layout. The entries keep plain pointers and are not removed
 * here, so a placed control must outlive later calls of ParentResized.
 */
#include "DebugLayout.h"

#include <QWidget>
#include <algorithm>

// clang-format off
const ControlRow DebugLayout[] = {
//  Name               Kind                      Parent           Left Top  W    H    Caption                         Tag Anchors               Max  Style
    {"ListGroupBox",    ControlKind::GroupBox,    "",              8,   8,  313, 161, " Disassembly ",                 0, AnchorTopLeft,        0,   StyleNone},
    {"ListPaintBox",    ControlKind::PaintBox,    "ListGroupBox",  8,  16,  273, 137, "",                              0, AnchorAll,            0,   StyleNone},
    {"ListScrollBar",   ControlKind::ScrollBar,   "ListGroupBox",  287, 16,  17, 137, "",                              0, AnchorTopRightBottom, 100, StyleNone},
    {"ListMarginBox",   ControlKind::PaintBox,    "ListGroupBox",  1,  16,    7, 137, "",                              0, AnchorLeftTopBottom,  0,   StyleNone},
    {"ListEdit",        ControlKind::Edit,        "ListGroupBox",  0,   0,    0,   0, "",                              0, AnchorTopLeft,        0,   StyleInPlace},
    {"RegGroupBox",     ControlKind::GroupBox,    "",              328, 8,  121, 161, " Registers ",                   0, AnchorTopLeft,        0,   StyleNone},
    {"RegPaintBox",     ControlKind::PaintBox,    "RegGroupBox",   8,  16,   81, 137, "",                              0, AnchorAll,            0,   StyleNone},
    {"RegScrollBar",    ControlKind::ScrollBar,   "RegGroupBox",   96, 16,   17, 137, "",                              0, AnchorTopRightBottom, 0,   StyleNone},
    {"RegEdit",         ControlKind::Edit,        "RegGroupBox",   0,   0,    0,   0, "",                              0, AnchorTopLeft,        0,   StyleInPlace | StyleUpperCase},
    {"BinGroupBox",     ControlKind::GroupBox,    "",              8, 176,  601, 161, " Binary Editor ",               0, AnchorLeftTopBottom,  0,   StyleNone},
    {"BinPaintBox",     ControlKind::PaintBox,    "BinGroupBox",   8,  16,  561, 137, "",                              0, AnchorAll,            0,   StyleNone},
    {"BinScrollBar",    ControlKind::ScrollBar,   "BinGroupBox",   576, 16,  17, 137, "",                              0, AnchorTopRightBottom, 100, StyleNone},
    {"RadioButtonByte", ControlKind::RadioButton, "BinGroupBox",   104, -1,  49,  17, "byte",                          1, AnchorTopLeft,        0,   StyleChecked},
    {"RadioButtonWord", ControlKind::RadioButton, "BinGroupBox",   160, -1,  49,  17, "word",                          2, AnchorTopLeft,        0,   StyleNone},
    {"BinEdit",         ControlKind::Edit,        "BinGroupBox",   0,   0,    0,   0, "",                              0, AnchorTopLeft,        0,   StyleInPlace},
    {"StepGroupBox",    ControlKind::GroupBox,    "",              456, 8,  153,  49, " Single step ",                 0, AnchorTopLeft,        0,   StyleNone},
    {"StepButton",      ControlKind::Button,      "StepGroupBox",  88, 16,   49,  25, "Run",                           0, AnchorTopLeft,        0,   StyleNone},
    {"TraceGroupBox",   ControlKind::GroupBox,    "",              456, 64, 153,  49, " Number of steps (decimal) ",   0, AnchorTopLeft,        0,   StyleNone},
    {"TraceEdit",       ControlKind::Edit,        "TraceGroupBox", 16, 16,   57,  21, "",                              0, AnchorTopLeft,        6,   StyleNone},
    {"TraceButton",     ControlKind::Button,      "TraceGroupBox", 88, 16,   49,  25, "Run",                           0, AnchorTopLeft,        0,   StyleNone},
    {"BpGroupBox",      ControlKind::GroupBox,    "",              456, 120, 153, 49, " Breakpoint address ",          0, AnchorTopLeft,        0,   StyleNone},
    {"BpEdit",          ControlKind::Edit,        "BpGroupBox",    16, 16,   57,  21, "",                              0, AnchorTopLeft,        0,   StyleUpperCase},
    {"BpButton",        ControlKind::Button,      "BpGroupBox",    88, 16,   49,  25, "Run",                           0, AnchorTopLeft,        0,   StyleNone},
};
// clang-format on
const int DebugLayoutCount = int(std::size(DebugLayout));

// A control already in the list has its entry replaced, so placing it again starts from the new
// bounds and the parent's present size. The parent must therefore have the size that the bounds
// were meant for when this is called.
void TAnchors::Place(QWidget* control, const QRect& bounds, uint8_t anchors)
{
    control->setGeometry(bounds);
    // Without a parent the size is invalid, but it isn't used: ParentResized picks entries by the
    // parent it is given.
    const QSize parentSize = control->parentWidget() ? control->parentWidget()->size() : QSize();
    bool known = false;
    for (Entry& entry : entries) {
        if (entry.Control == control) {
            entry = {control, bounds, parentSize, anchors};
            known = true;
        }
    }
    // A control held at the left and top doesn't move with its parent and needs no entry. One that
    // is already listed keeps its entry even when its new anchors are AnchorTopLeft, and is then
    // put back at its bounds.
    if (!known && anchors != AnchorTopLeft)
        entries.push_back({control, bounds, parentSize, anchors});
    // Resize events of a hidden window come only when it shows: its children follow at once.
    ParentResized(control);
}

// Handles the direct children alone; deeper levels need a call with their own parent. setGeometry
// can deliver resize events at once, so a handler reached from this loop must not add an entry
// through Place, which could move the vector's storage.
void TAnchors::ParentResized(const QWidget* parent)
{
    for (const Entry& entry : entries) {
        if (entry.Control->parentWidget() != parent)
            continue;
        // Growth since the placing, negative when the parent has shrunk. A box 273 wide placed in
        // a parent of 313 becomes 373 wide when the parent grows to 413.
        const int dx = parent->width() - entry.ParentSize.width();
        const int dy = parent->height() - entry.ParentSize.height();
        QRect r = entry.Bounds;
        // Held on both sides the control stretches, and its width stops at 0 in a parent too
        // narrow for it. Held on the right alone it keeps its width: a scroll bar at 287 moves to
        // 387 for a dx of 100.
        if (entry.Anchors & AnchorRight) {
            if (entry.Anchors & AnchorLeft)
                r.setWidth(std::max(0, r.width() + dx));
            else
                r.moveLeft(r.left() + dx);
        }
        // The same rule for the height: top and bottom stretch, bottom alone moves.
        if (entry.Anchors & AnchorBottom) {
            if (entry.Anchors & AnchorTop)
                r.setHeight(std::max(0, r.height() + dy));
            else
                r.moveTop(r.top() + dy);
        }
        entry.Control->setGeometry(r);
    }
}
