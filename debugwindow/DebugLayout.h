// The debug window's layout as one constant table, and the anchors that keep controls attached to
// the sides of their parent when the parent changes size.
#pragma once

#include <QRect>
#include <QSize>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

class QWidget;

// clang-format off
enum class ControlKind : uint8_t { GroupBox, PaintBox, ScrollBar, Edit, RadioButton, Button };
// clang-format on

// Sides of the parent a control keeps its distance to.
enum Anchor : uint8_t {
    AnchorLeft = 1,
    AnchorTop = 2,
    AnchorRight = 4,
    AnchorBottom = 8,
    AnchorTopLeft = AnchorLeft | AnchorTop,
    AnchorAll = AnchorLeft | AnchorTop | AnchorRight | AnchorBottom,
    AnchorTopRightBottom = AnchorTop | AnchorRight | AnchorBottom,
    AnchorLeftTopBottom = AnchorLeft | AnchorTop | AnchorBottom,
};

enum ControlStyle : uint8_t {
    StyleNone = 0,
    StyleInPlace = 1,   // no border, yellow: an edit moved over the cell it changes
    StyleUpperCase = 2, // letters typed show as capitals
    StyleChecked = 4,   // the radio button selected at first
};

struct ControlRow {
    std::string_view Name;
    ControlKind Kind;
    std::string_view Parent; // "" for the window itself
    int Left, Top, Width, Height;
    std::string_view Caption;
    int Tag;
    uint8_t Anchors;
    int Maximum; // an edit's maximum length (0 = none), a scroll bar's maximum
    uint8_t Style;
};

// The window's size as drawn for a frame of 4-pixel borders and a 20-pixel caption bar; the
// client area is that much smaller.
constexpr int DesignWindowWidth = 625;
constexpr int DesignWindowHeight = 373;
constexpr int FrameWidth = 8;
constexpr int FrameHeight = 28;

// Parents come before their children.
extern const ControlRow DebugLayout[];
extern const int DebugLayoutCount;
inline std::span<const ControlRow> DebugLayoutRows() { return {DebugLayout, size_t(DebugLayoutCount)}; }

// Keeps anchored controls at their distances to the sides of their parents.
class TAnchors {
public:
    // Places control at bounds and remembers its distances to the sides of its parent as they are now.
    void Place(QWidget* control, const QRect& bounds, uint8_t anchors);
    // Moves and sizes the anchored children of parent to its new size.
    void ParentResized(const QWidget* parent);

private:
    struct Entry {
        QWidget* Control;
        QRect Bounds;     // at the time it was placed
        QSize ParentSize; // likewise
        uint8_t Anchors;
    };
    std::vector<Entry> entries;
};
