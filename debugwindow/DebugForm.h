// The debug window: a disassembly, the registers and a binary editor of the RAM, each edited in
// place, and the controls that run the processor by single steps, by a count or to a breakpoint.
// While it is shown emulation is paused; hiding it resumes emulation after 30 run-timer ticks.
#pragma once

#include "DebugBinPane.h"
#include "DebugControls.h"
#include "DebugLayout.h"
#include "DebugListPane.h"
#include "DebugPaneEditing.h"
#include "DebugRegPane.h"
#include "DebugRunControls.h"
#include "DebugTrace.h"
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

class TDebugForm : public QWidget {
public:
    // Runs DebugCreate with the settings file settingsFile. The window stays hidden.
    explicit TDebugForm(const QString& settingsFile = SettingsFilePath());
    ~TDebugForm() override;

    // What key F3 of the main window and the run slice call: shows the window (which pauses
    // emulation and lists from PC) and brings it to the front.
    void ShowWindow();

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

    // The window's own menu (the context menu of its background and group frames), also reached
    // by the keys of its items.
    QMenu* ContextMenu = nullptr;
    QAction* StepAction = nullptr;            // F7, F11
    QAction* StepOverAction = nullptr;        // F8, F10
    QAction* RunToBreakpointAction = nullptr; // F9
    QAction* RunToCursorAction = nullptr;     // F4
    QAction* CloseAction = nullptr;           // F3; Escape with no edit open
    QAction* StartClockAction = nullptr;      // F6
    QActionGroup* RadixActions = nullptr;     // "Radix 8", "Radix 10", "Radix 16"
    QAction* TraceAction = nullptr;           // checked while the instruction trace is on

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

    TAnchors anchors;
};
