// The one in-place edit the debug window may have open, and the group whose blue caption shows
// where the keys go. The panes and the run controls share it; the window owns it.
#pragma once

#include "DebugControls.h"

#include <QScrollBar>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <vector>

enum EditModeKind {
    EditNone,
    EditListAddress,
    EditListInstruction,
    EditRegister,
    EditBinAddress,
    EditBinValue,
    EditBinChar,
};

// The controls of one pane: its group, its paint surface, its scroll bar and its in-place edit.
struct TPaneControls {
    TGroupBox* GroupBox = nullptr;
    TPaintBox* PaintBox = nullptr;
    QScrollBar* ScrollBar = nullptr;
    TDebugEdit* Edit = nullptr;
};

class SymbolTable;

class TPaneEditing {
public:
    // The names of the firmware's addresses, which the listing shows and the address fields take;
    // the window owns them. Never null once the window is made.
    const SymbolTable* Symbols = nullptr;

    // Called whenever the panes are repainted, so that what the window shows besides them (its
    // title) follows the same changes.
    std::function<void()> OnRepaint;

    EditModeKind EditMode = EditNone;
    uint16_t EditTarget = 0; // the address or register index the open edit changes

    // The window's groups, whose captions it colours, and its panes, whose edits it closes.
    void Attach(std::initializer_list<TGroupBox*> groups, std::initializer_list<TPaneControls> panes);

    void ResetGroupColors();
    // Only the group's caption blue, the others plain.
    void MarkActiveGroup(TGroupBox* group);
    // Focus to focusControl, the group's caption blue, any open edit ended.
    void ActivateGroup(TGroupBox* group, QWidget* focusControl);
    void EndEdit();
    void PlaceEdit(const TPaintBox* pane, TDebugEdit* edit, int column, int width, int line);
    void RepaintPanes();

private:
    std::vector<TGroupBox*> groups;
    std::vector<TPaneControls> panes;
};
