// The debug window: a disassembly, the registers and a binary editor of the RAM, each edited in
// place, and the controls that run the processor by single steps, by a count or to a breakpoint.
// While it is shown emulation is paused; hiding it resumes emulation after 30 run-timer ticks.
#pragma once

#include "DebugBinPane.h"
#include "DebugChanges.h"
#include "DebugControls.h"
#include "DebugLayout.h"
#include "DebugListPane.h"
#include "DebugPaneEditing.h"
#include "DebugRegPane.h"
#include "DebugRunControls.h"
#include "DebugSidePanes.h"
#include "DebugTrace.h"
#include "debugger/DebugSession.h"
#include "debugger/Symbols.h"
#include "session/Settings.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>

class TDebugForm : public QWidget {
public:
    // Runs DebugCreate with the settings file settingsFile. The window stays hidden. engine is the
    // debugger's engine the window drives, shared with the main window's run slice; without one the
    // window makes its own.
    explicit TDebugForm(const QString& settingsFile = SettingsFilePath(), DebugSession* engine = nullptr);
    ~TDebugForm() override;

    // What key F3 of the main window and the run slice call: shows the window (which pauses
    // emulation and lists from PC) and brings it to the front.
    void ShowWindow();
    // What the engine's run slice calls when it stops: shows the window at the stop, saying why.
    void ShowAt(const StopReason& reason);

    DebugSession& Engine() { return *engine; }
    // Called whenever the window opens, however it was opened (F3, a stop of the run, the menu):
    // the program saves the RAM there, since the debugger may keep the processor stopped for long.
    std::function<void()> OnOpen;
    // Why the window last opened from a run (StopKind::None: from F3, or nothing to say).
    StopReason LastStop;

    // F2 and a click in the listing's margin: a breakpoint of the engine at address on or off.
    void ToggleBreakpoint(uint16_t address);
    // F2: toggles the breakpoint on the line under the mouse pointer in the listing (or of the
    // open instruction edit).
    void ToggleBreakpointAtCursor();
    // After a change of the engine's breakpoints or watchpoints: the listing's marks and the lists.
    void BreakpointsChanged();

    // Shift+F8: runs until the routine PC is in has returned, with the window closed; with no
    // routine to step out of the window says so and nothing runs.
    void StepOut();
    // Shift+F7: undoes the last executed instruction.
    void StepBack();
    // Shift+F9: back to the previous breakpoint or watchpoint hit, else to the history's start.
    void ReverseContinue();

    // Places the window beside device (a frame's rectangle on the screen), right of it where the
    // screen has room, else left of it; where neither fits it stays where it is.
    void PlaceBeside(const QRect& device);

    // The edit modes under the names the handlers use.
    using enum EditModeKind;

    // The window's width and height as the layout gives them, frame included.
    int FormWidth = DesignWindowWidth;
    int FormHeight = DesignWindowHeight;

    // Controls, created from DebugLayout.
    TGroupBox* ListGroupBox = nullptr;
    TPaintBox* ListPaintBox = nullptr;
    QScrollBar* ListScrollBar = nullptr;
    TDebugEdit* ListEdit = nullptr;
    TPaintBox* ListMarginBox = nullptr; // left of the listing: the breakpoints' dots
    TGroupBox* RegGroupBox = nullptr;
    TPaintBox* RegPaintBox = nullptr;
    QScrollBar* RegScrollBar = nullptr;
    TDebugEdit* RegEdit = nullptr;
    TGroupBox* BinGroupBox = nullptr;
    TPaintBox* BinPaintBox = nullptr;
    QScrollBar* BinScrollBar = nullptr;
    QRadioButton* RadioButtonByte = nullptr;
    QRadioButton* RadioButtonWord = nullptr;
    TDebugEdit* BinEdit = nullptr;
    TGroupBox* StepGroupBox = nullptr;
    QPushButton* StepButton = nullptr;
    TGroupBox* TraceGroupBox = nullptr;
    TDebugEdit* TraceEdit = nullptr;
    QPushButton* TraceButton = nullptr;
    TGroupBox* BpGroupBox = nullptr;
    TDebugEdit* BpEdit = nullptr;
    QPushButton* BpButton = nullptr;

    // The names of the firmware's addresses, from "rom.sym" beside the settings file when there is
    // one: the listing shows them and the address fields take them.
    SymbolTable Symbols;

    // The one open edit and the active group; the three panes and the run controls, each with its
    // own state and handlers, which the window's controls are wired to.
    TPaneEditing Editing;
    TListPane List{Editing};
    TRegPane Reg{Editing};
    TBinPane Bin{Editing};
    TRunControls Run{Editing, List};
    // What the last step or run changed, which the register and memory panes colour.
    TChanges Changes;
    // The call stack, the counters and the list of breakpoints and watchpoints, right of the panes.
    std::unique_ptr<TSidePanes> Side;

    // The window's own menu (the context menu of its background and group frames), also reached
    // by the keys of its items.
    QMenu* ContextMenu = nullptr;
    QAction* StepAction = nullptr;             // F7, F11
    QAction* StepOverAction = nullptr;         // F8, F10
    QAction* RunToBreakpointAction = nullptr;  // F9
    QAction* RunToCursorAction = nullptr;      // F4
    QAction* CloseAction = nullptr;            // F3; Escape with no edit open
    QAction* StartClockAction = nullptr;       // F6
    QAction* ToggleBreakpointAction = nullptr; // F2
    QAction* StepOutAction = nullptr;          // Shift+F8, Shift+F11
    QAction* StepBackAction = nullptr;         // Shift+F7
    QAction* ReverseContinueAction = nullptr;  // Shift+F9
    QActionGroup* RadixActions = nullptr;      // "Radix 8", "Radix 10", "Radix 16"
    QAction* TraceAction = nullptr;            // checked while the instruction trace is on

    // The instruction trace the menu switches on and off.
    TTraceToFile Trace;
    // Asks the user for the trace's file; an empty name cancels. Tests replace the file dialog.
    std::function<QString()> ChooseTraceFile;
    // The menu's trace item: on asks for a file and starts the trace, off ends it.
    void SwitchTrace(bool on);

    // Reads "rom.sym" from folder; a missing file is silent, a bad one gives one warning.
    void LoadSymbols(const QString& folder);

    // Numbers in radix from now on; the window's width follows, as at its creation.
    void ChangeRadix(int radix);

    // F4: runs to the instruction under the mouse pointer in the listing, or to the one whose
    // edit is open; nothing when there is neither.
    void RunToCursor();

    // "Debug Window - " and the processor's state in short.
    void UpdateTitle();

    // Creation, show and hide.
    void DebugCreate(const QString& settingsFile);
    void DebugShow();
    void DebugHide();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void CreateControls();
    void ConnectHandlers();
    void CreateMenu();
    void FitRadix();
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // Escape with no edit open hides the window; true when it did.
    bool EscapeHides(int key);
    // Ends the trace; a file that could not be written whole is warned about.
    void StopTrace();

    // Places the groups for the window's size: the listing and the memory pane take what the
    // window has grown by, the registers and the run controls keep their size.
    void LayoutPanes();
    // After a step or a run back: the panes at the new PC with its changes coloured.
    void AfterStepHere(const StopReason& reason);

    // The line of the listing under the mouse pointer, else of the open instruction edit; -1: none.
    int32_t AddressAtCursor() const;

    TAnchors anchors;
    std::unique_ptr<DebugSession> ownEngine;
    DebugSession* engine = nullptr;
};
