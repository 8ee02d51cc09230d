/*
 * Builds the debug window from a table of controls, ties the panes to them with callbacks and
 * carries out the menu's commands. Showing the window pauses the emulation and hiding it resumes,
 * so stepping out sets a goal and hides, while stepping back works with the window open. Each hide
 * notes the state of the machine and the next show marks what has changed since. The handlers
 * share the edit state, the change marks, the last stop reason and an engine that may belong to
 * someone else.
 */
#include "DebugForm.h"

#include "DebugAddresses.h"
#include "DebugEdits.h"
#include "debugger/Numbers.h"
#include "debugger/ProcessorState.h"
#include "core/Bus.h"
#include "session/Settings.h"
#include "host/Warning.h"

#include <QActionGroup>
#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QKeyEvent>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHideEvent>
#include <QMap>
#include <QScreen>
#include <QShowEvent>
#include <algorithm>
#include <type_traits>

namespace {

// Makes the widget for one layout row; name, place and anchors are left to the caller. Maximum
// means the end of the range for a scroll bar and the longest text for an edit, where 0 keeps Qt's
// own limit.
QWidget* CreateControl(const ControlRow& row, QWidget* parent)
{
    switch (row.Kind) {
    case ControlKind::GroupBox: {
        auto* box = new TGroupBox(parent);
        box->setTitle(QString::fromLatin1(row.Caption));
        return box;
    }
    case ControlKind::PaintBox: {
        auto* box = new TPaintBox(parent);
        box->setFont(PaneFont());
        return box;
    }
    case ControlKind::ScrollBar: {
        auto* bar = new QScrollBar(Qt::Vertical, parent);
        // Bars and buttons take no focus, so using one does not pull the keyboard out of an edit.
        bar->setFocusPolicy(Qt::NoFocus);
        bar->setRange(0, row.Maximum);
        bar->setSingleStep(1);
        bar->setPageStep(1);
        return bar;
    }
    case ControlKind::Edit: {
        auto* edit = new TDebugEdit(parent);
        edit->setFont(PaneFont());
        edit->setFocusPolicy(Qt::ClickFocus);
        if (row.Maximum > 0)
            edit->setMaxLength(row.Maximum);
        edit->UpperCase = row.Style & StyleUpperCase;
        if (row.Style & StyleInPlace) {
            edit->setFrame(false);
            QPalette palette = edit->palette();
            palette.setColor(QPalette::Base, Qt::yellow);
            palette.setColor(QPalette::Text, palette.color(QPalette::WindowText));
            edit->setPalette(palette);
            // The edit's text sits exactly on the pane's character cells, and its last cell
            // leaves room for the caret behind it without scrolling the text.
            edit->setTextMargins(-2, 0, -3, 0);
        }
        return edit;
    }
    case ControlKind::RadioButton: {
        auto* button = new QRadioButton(QString::fromLatin1(row.Caption), parent);
        button->setFocusPolicy(Qt::NoFocus);
        button->setChecked(row.Style & StyleChecked);
        button->setAutoFillBackground(true); // it sits on the group's frame line
        button->setProperty("Tag", row.Tag);
        return button;
    }
    case ControlKind::Button: {
        auto* button = new QPushButton(QString::fromLatin1(row.Caption), parent);
        button->setFocusPolicy(Qt::NoFocus);
        return button;
    }
    }
    return nullptr;
}

} // namespace

// The order matters: the side panes need the engine, ConnectHandlers copies the pointers
// CreateControls has found, and DebugCreate comes after CreateMenu because FitRadix ticks the
// radix items.
TDebugForm::TDebugForm(const QString& settingsFile, DebugSession* sharedEngine) : QWidget(nullptr, Qt::Window)
{
    // An engine is made and owned here only when none is handed in; a shared one must outlive the
    // window, whose destructor still calls it.
    if (!sharedEngine)
        ownEngine = std::make_unique<DebugSession>();
    engine = sharedEngine ? sharedEngine : ownEngine.get();
    setWindowTitle(QStringLiteral("Debug Window"));
    // The desktop's font at the 11-pixel height the layout was drawn for, a little narrowed, so
    // that the longest caption, " Number of steps (decimal) ", fits its 153-pixel group.
    QFont captionFont = QApplication::font();
    captionFont.setPixelSize(11);
    captionFont.setStretch(95);
    setFont(captionFont);
    CreateControls();
    Side = std::make_unique<TSidePanes>(this, *engine, Symbols);
    // A change of the points in the side panes redraws the list and its margin, the counterpart of
    // BreakpointsChanged.
    Side->OnPointsChanged = [this] {
        ListPaintBox->update();
        ListMarginBox->update();
    };
    ConnectHandlers();
    CreateMenu();
    DebugCreate(settingsFile);
    // Comes last, when FitRadix has settled the size that the centring uses.
    if (const QScreen* display = screen() ? screen() : QApplication::primaryScreen())
        move(display->availableGeometry().center() - QPoint(width() / 2, height() / 2));
}

TDebugForm::~TDebugForm()
{
    StopTrace();
    // A shared engine lives on after the window, so it must not keep a pointer to this table. If
    // another table has been set in the meantime, it is left alone.
    if (engine->Symbols() == &Symbols)
        engine->SetSymbols(nullptr);
}

void TDebugForm::CreateControls()
{
    resize(FormWidth - FrameWidth, FormHeight - FrameHeight);
    QMap<QString, QWidget*> byName;
    for (const ControlRow& row : DebugLayoutRows()) {
        // The parent is looked up among the controls made so far, so a group's row has to stand
        // before the rows of its children.
        QWidget* parent = row.Parent.empty() ? this : byName.value(QString::fromLatin1(row.Parent));
        QWidget* control = CreateControl(row, parent);
        control->setObjectName(QString::fromLatin1(row.Name));
        anchors.Place(control, QRect(row.Left, row.Top, row.Width, row.Height), row.Anchors);
        // Through this filter eventFilter learns of a group's new size and can move the controls
        // inside it.
        if (row.Kind == ControlKind::GroupBox)
            control->installEventFilter(this);
        byName.insert(control->objectName(), control);
    }
    // Fetches a control by name and casts it to the member's own type. Nothing checks the cast, so
    // the row's Kind must fit the member; a name not in the table gives null.
    auto find = [&](auto*& member, const char* name) {
        member = static_cast<std::remove_reference_t<decltype(member)>>(byName.value(QString::fromLatin1(name)));
    };
    find(ListGroupBox, "ListGroupBox");
    find(ListPaintBox, "ListPaintBox");
    find(ListScrollBar, "ListScrollBar");
    find(ListEdit, "ListEdit");
    find(ListMarginBox, "ListMarginBox");
    find(RegGroupBox, "RegGroupBox");
    find(RegPaintBox, "RegPaintBox");
    find(RegScrollBar, "RegScrollBar");
    find(RegEdit, "RegEdit");
    find(BinGroupBox, "BinGroupBox");
    find(BinPaintBox, "BinPaintBox");
    find(BinScrollBar, "BinScrollBar");
    find(RadioButtonByte, "RadioButtonByte");
    find(RadioButtonWord, "RadioButtonWord");
    find(BinEdit, "BinEdit");
    find(StepGroupBox, "StepGroupBox");
    find(StepButton, "StepButton");
    find(TraceGroupBox, "TraceGroupBox");
    find(TraceEdit, "TraceEdit");
    find(TraceButton, "TraceButton");
    find(BpGroupBox, "BpGroupBox");
    find(BpEdit, "BpEdit");
    find(BpButton, "BpButton");
}

void TDebugForm::ConnectHandlers()
{
    Editing.Symbols = &Symbols;
    List.Controls = {ListGroupBox, ListPaintBox, ListScrollBar, ListEdit};
    Reg.Controls = {RegGroupBox, RegPaintBox, RegScrollBar, RegEdit};
    Reg.Changes = &Changes;
    Bin.Changes = &Changes;
    // The snapshot is taken right before a step and compared right after it. The step also makes
    // the last stop out of date, so the title no longer names it.
    Run.BeforeStep = [this] { Changes.Before(); };
    Run.AfterStep = [this] {
        Changes.After();
        LastStop = {};
    };
    Bin.Controls = {BinGroupBox, BinPaintBox, BinScrollBar, BinEdit};
    // Needs the Controls of all three panes, which are therefore filled in above.
    Editing.Attach({ListGroupBox, RegGroupBox, BinGroupBox, StepGroupBox, TraceGroupBox, BpGroupBox},
                   {List.Controls, Reg.Controls, Bin.Controls});
    Run.StepGroupBox = StepGroupBox;
    Run.TraceGroupBox = TraceGroupBox;
    Run.TraceEdit = TraceEdit;
    Run.BpGroupBox = BpGroupBox;
    Run.BpEdit = BpEdit;
    Run.HideWindow = [this] { hide(); };
    List.Breakpoint = [this] { return Run.BreakpointShown(); };
    List.Engine = engine;
    Run.Engine = engine;
    engine->SetSymbols(&Symbols);
    ListMarginBox->OnPaint = [this](QPainter& painter) { List.MarginPaint(painter, ListMarginBox); };
    ListMarginBox->OnMouseDown = [this](int, int y) {
        // The margin is measured with the list's grid, so a press beside a line picks that line. A
        // negative address means there is no instruction to mark.
        const int32_t address = List.AddressOfLine(CharGrid(ListPaintBox).Line(y));
        if (address >= 0)
            ToggleBreakpoint(uint16_t(address));
    };

    ListGroupBox->OnClick = [this] { List.ListGroupBoxClick(); };
    RegGroupBox->OnClick = [this] { Reg.RegGroupBoxClick(); };
    BinGroupBox->OnClick = [this] { Bin.BinGroupBoxClick(); };
    StepGroupBox->OnClick = [this] { Run.StepGroupBoxClick(); };
    TraceGroupBox->OnClick = [this] { Run.TraceGroupBoxClick(); };
    BpGroupBox->OnClick = [this] { Run.BpGroupBoxClick(); };

    // Every change of a bar's value by the user scrolls its pane, also the bar's own context menu;
    // the panes set their bars without reporting a change.
    connect(ListScrollBar, &QScrollBar::valueChanged, this, [this](int position) { List.ListBoxScroll(position); });
    connect(RegScrollBar, &QScrollBar::valueChanged, this, [this](int position) { Reg.RegBoxScroll(position); });
    connect(BinScrollBar, &QScrollBar::valueChanged, this, [this](int position) { Bin.BinBoxScroll(position); });

    ListPaintBox->OnPaint = [this](QPainter& painter) { List.ListPaintBoxPaint(painter); };
    RegPaintBox->OnPaint = [this](QPainter& painter) { Reg.RegPaintBoxPaint(painter); };
    BinPaintBox->OnPaint = [this](QPainter& painter) { Bin.BinPaintBoxPaint(painter); };
    ListPaintBox->OnMouseDown = [this](int x, int y) { List.ListPaintBoxMouseDown(x, y); };
    RegPaintBox->OnMouseDown = [this](int x, int y) { Reg.RegPaintBoxMouseDown(x, y); };
    BinPaintBox->OnMouseDown = [this](int x, int y) { Bin.BinPaintBoxMouseDown(x, y); };

    // If Escape closes the window, the pane never sees the key; otherwise the pane's handler runs.
    // The comma and true only give the void call a value for the || operator.
    ListEdit->OnKeyDown = [this](int key) { EscapeHides(key) || (List.ListEditKeyDown(key), true); };
    RegEdit->OnKeyDown = [this](int key) { EscapeHides(key) || (Reg.RegEditKeyDown(key), true); };
    BinEdit->OnKeyDown = [this](int key) { EscapeHides(key) || (Bin.BinEditKeyDown(key), true); };
    // The step count and breakpoint fields have no key handling of their own beyond the closing
    // Escape.
    TraceEdit->OnKeyDown = [this](int key) { EscapeHides(key); };
    BpEdit->OnKeyDown = [this](int key) { EscapeHides(key); };
    ListEdit->OnChange = [this] { List.ListEditChange(); };
    RegEdit->OnChange = [this] { Reg.RegEditChange(); };
    BinEdit->OnChange = [this] { Bin.BinEditChange(); };

    connect(RadioButtonByte, &QRadioButton::clicked, this, [this] { Bin.BinRadioButtonClick(RadioButtonByte); });
    connect(RadioButtonWord, &QRadioButton::clicked, this, [this] { Bin.BinRadioButtonClick(RadioButtonWord); });

    // The edit keeps the press for itself, so a click in the field is passed on as a click on its
    // group.
    TraceEdit->OnClick = [this] { Run.TraceGroupBoxClick(); };
    BpEdit->OnClick = [this] { Run.BpGroupBoxClick(); };
    TraceEdit->OnChange = [this] { Run.TraceEditChange(); };
    BpEdit->OnChange = [this] { Run.BpEditChange(); };
    connect(StepButton, &QPushButton::clicked, this, [this] { Run.StepButtonClick(); });
    connect(TraceButton, &QPushButton::clicked, this, [this] { Run.TraceButtonClick(); });
    connect(BpButton, &QPushButton::clicked, this, [this] { Run.BpButtonClick(); });
}

// Builds the context menu, whose actions double as the window's keyboard commands. Each radix item
// carries its number as data, from which FitRadix later finds the one to tick.
void TDebugForm::CreateMenu()
{
    ContextMenu = new QMenu(this);
    // Adds an item with any number of keys; the first is the one the menu displays.
    auto add = [this](const char* text, std::initializer_list<QKeyCombination> keys, auto handler) {
        QAction* action = ContextMenu->addAction(QString::fromLatin1(text), this, handler);
        QList<QKeySequence> sequences;
        for (QKeyCombination key : keys)
            sequences << QKeySequence(key);
        action->setShortcuts(sequences);
        return action;
    };
    StepAction = add("Single step", {Qt::Key_F7, Qt::Key_F11}, [this] { Run.StepKey(); });
    StepOverAction = add("Step over", {Qt::Key_F8, Qt::Key_F10}, [this] { Run.StepOver(); });
    RunToBreakpointAction = add("Run to breakpoint", {Qt::Key_F9}, [this] { Run.BpButtonClick(); });
    RunToCursorAction = add("Run to line under cursor", {Qt::Key_F4}, [this] { RunToCursor(); });
    StepOutAction = add("Step out", {Qt::SHIFT | Qt::Key_F8, Qt::SHIFT | Qt::Key_F11}, [this] { StepOut(); });
    StepBackAction = add("Step back", {Qt::SHIFT | Qt::Key_F7}, [this] { StepBack(); });
    ReverseContinueAction = add("Run back to the previous hit", {Qt::SHIFT | Qt::Key_F9}, [this] { ReverseContinue(); });
    ToggleBreakpointAction = add("Breakpoint on the line under cursor on/off", {Qt::Key_F2},
                                 [this] { ToggleBreakpointAtCursor(); });
    ToggleBreakpointAction->setAutoRepeat(false); // a held F2 sets or clears once
    ContextMenu->addSeparator();
    StartClockAction = add("Start clock", {Qt::Key_F6}, [this] { Run.StartClock(); });
    ContextMenu->addSeparator();
    RadixActions = new QActionGroup(this);
    for (int radix : {8, 10, 16}) {
        QAction* action = ContextMenu->addAction(QStringLiteral("Radix %1").arg(radix), this,
                                                 [this, radix] { ChangeRadix(radix); });
        action->setCheckable(true);
        action->setData(radix);
        RadixActions->addAction(action);
    }
    ContextMenu->addSeparator();
    TraceAction = ContextMenu->addAction(QStringLiteral("Trace instructions to a file..."));
    TraceAction->setCheckable(true);
    // Uses triggered, which only the user's choice emits. With toggled, the setChecked calls in
    // StopTrace and SwitchTrace would start or stop the trace again.
    connect(TraceAction, &QAction::triggered, this, [this](bool on) { SwitchTrace(on); });
    ContextMenu->addSeparator();
    CloseAction = add("Close and resume", {Qt::Key_F3}, [this] { hide(); });
    CloseAction->setAutoRepeat(false); // a held F3 closes once, and the main window opens nothing
    StepButton->setToolTip(QStringLiteral("Execute one instruction (F7 or F11); step over a jsr or trap: F8 or F10;\n"
                                          "step out: Shift+F8 or Shift+F11; step back: Shift+F7;\n"
                                          "run back to the previous hit: Shift+F9"));
    TraceButton->setToolTip(QStringLiteral("Run this many steps, then show this window again"));
    BpButton->setToolTip(QStringLiteral("Run to the breakpoint (F9); run to the line under the cursor: F4.\n"
                                        "Escape or F3 closes this window and resumes"));
    // The items' keys work wherever the focus is in the window.
    for (QAction* action : ContextMenu->actions()) {
        action->setShortcutContext(Qt::WindowShortcut);
        addAction(action);
    }
    // A press on a pane, with either button, opens an edit there: the menu belongs to the rest.
    for (TPaintBox* pane : {ListPaintBox, RegPaintBox, BinPaintBox, ListMarginBox})
        pane->setContextMenuPolicy(Qt::PreventContextMenu);
    // The title and the side panes are refreshed along with the panes, so they follow a repaint
    // asked for through Editing.
    Editing.OnRepaint = [this] {
        UpdateTitle();
        Side->Refresh();
    };
}

void TDebugForm::contextMenuEvent(QContextMenuEvent* event) { ContextMenu->popup(event->globalPos()); }

// Closes the window on Escape and tells whether it did. While a pane's edit is open it returns
// false, which leaves the key to that pane.
bool TDebugForm::EscapeHides(int key)
{
    if (key != Qt::Key_Escape || Editing.EditMode != EditNone)
        return false;
    hide();
    return true;
}

// Keys that no control took, as with the focus on the single-step group.
void TDebugForm::keyPressEvent(QKeyEvent* event)
{
    if (!EscapeHides(event->key()))
        QWidget::keyPressEvent(event);
}

// The address of the list line under the mouse or, with the mouse elsewhere, of the instruction
// being edited. The result is wider than 16 bits so that -1 for no line stays distinct from
// address FFFF; address 0 is valid, hence the callers' >= 0.
int32_t TDebugForm::AddressAtCursor() const
{
    const QPoint pointer = ListPaintBox->mapFromGlobal(QCursor::pos());
    if (ListPaintBox->rect().contains(pointer))
        return List.AddressOfLine(CharGrid(ListPaintBox).Line(pointer.y()));
    if (Editing.EditMode == EditListInstruction)
        return Editing.EditTarget;
    return -1;
}

void TDebugForm::RunToCursor()
{
    if (const int32_t address = AddressAtCursor(); address >= 0)
        Run.RunTo(uint16_t(address));
}

void TDebugForm::ToggleBreakpointAtCursor()
{
    if (const int32_t address = AddressAtCursor(); address >= 0)
        ToggleBreakpoint(uint16_t(address));
}

void TDebugForm::ToggleBreakpoint(uint16_t address)
{
    BreakpointList& list = engine->Breakpoints();
    // The list is searched by address, but a breakpoint is removed by its Id.
    if (const Breakpoint* existing = list.At(address))
        list.Remove(existing->Id);
    else
        list.Add(address);
    BreakpointsChanged();
}

// Switches the trace as the menu item asks. ChooseTraceFile, when set, takes the place of the file
// dialog.
void TDebugForm::SwitchTrace(bool on)
{
    if (!on) {
        StopTrace();
        return;
    }
    const QString path = ChooseTraceFile ? ChooseTraceFile()
                                         : QFileDialog::getSaveFileName(this, QStringLiteral("Trace instructions to"),
                                                                        QDir::current().filePath(QStringLiteral("trace.txt")));
    QString problem;
    // An empty path means the choice was cancelled: nothing starts and no warning appears.
    if (!path.isEmpty())
        problem = Trace.Start(path, Symbols);
    // The click has already ticked the item, so the tick is set again from the trace itself; it
    // goes away after a cancelled dialog or a failed start.
    TraceAction->setChecked(Trace.Active());
    UpdateTitle();
    if (!problem.isEmpty())
        ShowWarning(problem);
}

// Also runs at the trace's limit and from the destructor, where no click has changed the menu
// item, so it clears the tick itself. The warning waits until the tick and title are right.
void TDebugForm::StopTrace()
{
    const QString problem = Trace.Stop();
    if (TraceAction)
        TraceAction->setChecked(false);
    UpdateTitle();
    if (!problem.isEmpty())
        ShowWarning(problem);
}

void TDebugForm::LoadSymbols(const QString& folder)
{
    const QString path = QDir(folder).filePath(QStringLiteral("rom.sym"));
    SymbolFile file = ReadSymbolFile(QFile::encodeName(path).toStdString());
    // The table's contents are replaced but the object stays, so the pointers held by Editing and
    // the engine remain good. This happens even when the file gives a warning.
    Symbols = std::move(file.Table);
    if (const std::string warning = SymbolFileWarning("rom.sym", file); !warning.empty())
        ShowWarning(QString::fromStdString(warning));
}

void TDebugForm::UpdateTitle()
{
    // A hidden window keeps its old title, so whoever shows it has to update the title afterwards,
    // as ShowAt does.
    if (!isVisible())
        return;
    const ProcessorState state = CurrentProcessorState();
    // Built in parts, each led by its own separator: the state, the clock or the F6 hint, the last
    // stop, the trace file. A waiting processor gets neither clock nor hint.
    QString title = QStringLiteral("Debug Window - ") + QString::fromLatin1(StateText(state).data(), qsizetype(StateText(state).size()));
    if (state == ProcessorState::ClockStopped)
        title += QStringLiteral(" (F6 starts it)");
    else if (state != ProcessorState::Waiting)
        title += QStringLiteral(", ") + QString::fromLatin1(ClockText().data(), qsizetype(ClockText().size()));
    if (LastStop.Stopped())
        title += QStringLiteral(" - ") + QString::fromStdString(StopText(LastStop));
    if (Trace.Active())
        title += QStringLiteral(" - tracing to ") + QFileInfo(Trace.FileName()).fileName();
    setWindowTitle(title);
}

void TDebugForm::BreakpointsChanged()
{
    ListPaintBox->update();
    ListMarginBox->update();
    Side->Refresh();
}

// Starts a run that ends when the current routine returns.
void TDebugForm::StepOut()
{
    Editing.EndEdit();
    if (!engine->BeginStepOut()) {
        // Without a frame to leave, the window stays open and the title gives the reason.
        LastStop = {StopKind::NoFrame, 0, 0, false, PC.Word()};
        UpdateTitle();
        return;
    }
    // Goal, snapshot and counters must be in place before hide, because hiding ends in DebugHide,
    // which lets the emulation go on. Both counters get -1, the value DebugShow gives them too.
    Changes.Before();
    TraceCount = -1;
    BreakAddress = -1;
    hide();
}

// Ends a command that moved the machine with the window still open. It needs a Changes.Before made
// ahead of the move.
void TDebugForm::AfterStepHere(const StopReason& reason)
{
    Changes.After();
    // A step that simply finished is not worth a note in the title; other reasons, such as a hit,
    // are kept for it.
    LastStop = reason.Kind == StopKind::StepDone ? StopReason{} : reason;
    List.FollowPc();
    Editing.EndEdit();
    Editing.RepaintPanes();
}

void TDebugForm::StepBack()
{
    Changes.Before();
    // The argument is evaluated first, so the machine has already gone back when AfterStepHere
    // compares it with the snapshot.
    AfterStepHere(engine->StepBack());
}

void TDebugForm::ReverseContinue()
{
    Changes.Before();
    AfterStepHere(engine->ReverseContinue());
}

// Puts the window next to the device with 8 pixels between them, on the right if it fits, else on
// the left; if neither side has room it stays where it is. For a device ending at column 499 and a
// window 700 wide on a screen of 1280, it moves to 508 and ends at 1207.
void TDebugForm::PlaceBeside(const QRect& device)
{
    const QScreen* display = QGuiApplication::screenAt(device.center());
    if (!display)
        display = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!display)
        return;
    const QRect room = display->availableGeometry();
    const QSize size = frameGeometry().size();
    constexpr int Gap = 8;
    // Level with the device's top, but raised if the bottom would leave the screen: with 1024 rows
    // from 0 and a height of 600, a device at 700 gives 424. The max keeps the upper bound from
    // falling under the lower one for a window taller than the screen, which std::clamp does not
    // allow.
    const int top = std::clamp(device.top(), room.top(), std::max(room.top(), room.bottom() + 1 - size.height()));
    if (device.right() + Gap + size.width() <= room.right() + 1)
        move(device.right() + 1 + Gap, top);
    else if (device.left() - Gap - size.width() >= room.left())
        move(device.left() - Gap - size.width(), top);
}

void TDebugForm::ShowAt(const StopReason& reason)
{
    // Set before showing, so that a title written while the window opens can already name the
    // stop.
    LastStop = reason;
    ShowWindow();
    UpdateTitle();
}

void TDebugForm::ShowWindow()
{
    // A window that shows comes up in front of the others by itself.
    if (isVisible())
        raise();
    else
        show();
    activateWindow();
}

// Puts the panes at their starting positions and loads symbols and radix. The symbols come first,
// since FitRadix sizes the breakpoint field by them.
void TDebugForm::DebugCreate(const QString& settingsFile)
{
    Editing.EndEdit();
    Reg.RegTop = 0;
    Bin.BinStart = RomEnd;
    List.SetListOrigin(0);
    LoadSymbols(QFileInfo(settingsFile).absolutePath());
    // SetRadix replaces a radix outside 8..16 by 16 and derives the digit counts from it.
    SetRadix(ReadDebuggerRadix(settingsFile));
    FitRadix();
}

// Fits the window to the digit counts of the current radix, so it must follow every SetRadix.
void TDebugForm::FitRadix()
{
    BpEdit->setMaxLength(AddressFieldLength(Symbols));
    BpEdit->UpperCase = AddressFieldUpperCase(Symbols);
    // Room for a line of the binary editor at 8 pixels a character.
    FormWidth = 8 * (WordDigits + 16 * ByteDigits + 34) + 65;
    // The minimum changes along with the width because LayoutPanes shares out whatever exceeds it;
    // straight after this the extra width is 0.
    setMinimumSize(FormWidth - FrameWidth + TSidePanes::Width, DesignWindowHeight - FrameHeight);
    resize(FormWidth - FrameWidth + TSidePanes::Width, height());
    anchors.Place(BinGroupBox, QRect(BinGroupBox->pos(), QSize(FormWidth - 24, BinGroupBox->height())),
                  AnchorLeftTopBottom);
    // Called directly, since a resize to the same size, or of a hidden window, brings no resize
    // event at this point.
    LayoutPanes();
    for (QAction* action : RadixActions->actions())
        action->setChecked(action->data().toInt() == Radix);
}

void TDebugForm::ChangeRadix(int radix)
{
    // An open edit holds digits of the old radix, so it is closed before the radix changes.
    Editing.EndEdit();
    // The breakpoint field keeps its address, written in the new radix, or its label's name.
    const QString typed = BpEdit->text();
    const bool number = !typed.trimmed().isEmpty() && IsAddressNumber(typed);
    // Read while Radix still has its old value: 100 typed in radix 16 is 256, which is written as
    // 400 in radix 8. A label or an empty field is left as it is.
    const int32_t breakpoint = number ? TextToNumber(typed.trimmed().toStdString(), Radix) : 0;
    SetRadix(radix);
    if (number)
        BpEdit->setText(QString::fromStdString(WordToText(uint16_t(breakpoint), ' ')));
    FitRadix();
    Editing.RepaintPanes();
}

// Runs at each show that the program asks for: pauses the machine, drops what is left of the last
// run's goals and brings the panes up to date at the current PC.
void TDebugForm::DebugShow()
{
    EmulationPaused = true;
    TraceCount = -1;
    BreakAddress = -1;
    // A goal not reached by now would otherwise still be waiting when the emulation resumes.
    engine->CancelGoal();
    if (OnOpen)
        OnOpen();
    // Compares with the snapshot of the last hide, so a whole run is marked like one step. On a
    // first opening with no snapshot nothing is marked.
    Changes.After();
    Side->Refresh();
    List.SetListOrigin(PC.Word());
    ListEdit->setFocus(Qt::OtherFocusReason);
    // The lines of the run so far go out to the trace's temporary file; at its limit the trace ends
    // and the file appears.
    if (Trace.LimitReached()) {
        StopTrace();
        ShowWarning(QStringLiteral("The trace reached its limit of %1 lines and is switched off.")
                        .arg(InstructionTrace::DefaultLimit));
    } else if (const QString problem = Trace.Flush(); !problem.isEmpty()) {
        TraceAction->setChecked(false);
        ShowWarning(problem);
    }
    Editing.MarkActiveGroup(ListGroupBox);
    Editing.RepaintPanes();
}

// Resumes the machine. The open edit is ended and the snapshot taken while it still stands still;
// EmulationPaused is cleared last.
void TDebugForm::DebugHide()
{
    Editing.EndEdit();
    // Does nothing when the window is already hidden, so coming here from hideEvent does not loop.
    hide();
    LastStop = {};
    Changes.Before();
    SkipTicks = 30;
    EmulationPaused = false;
}

// The window system's own hides and shows (minimising, restoring) neither resume nor pause.
void TDebugForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!event->spontaneous())
        DebugShow();
}

void TDebugForm::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (!event->spontaneous())
        DebugHide();
}

bool TDebugForm::eventFilter(QObject* watched, QEvent* event)
{
    // CreateControls installs this filter on group boxes, so the cast holds. The event is passed
    // on afterwards and the box still handles it.
    if (event->type() == QEvent::Resize)
        anchors.ParentResized(static_cast<QWidget*>(watched));
    return QWidget::eventFilter(watched, event);
}

void TDebugForm::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The anchors move the controls first; LayoutPanes then gives the group boxes their final
    // places.
    anchors.ParentResized(this);
    LayoutPanes();
}

// Shares the room beyond the minimum size among the panes: the extra width goes to the list and
// binary groups, the extra height is split between the upper and lower rows.
void TDebugForm::LayoutPanes()
{
    // A resize can come before the constructor has made the side panes.
    if (!Side)
        return;
    const int dx = std::max(0, width() - minimumWidth());
    const int dy = std::max(0, height() - minimumHeight());
    // An odd pixel goes to the lower row: with dy 41 the list grows by 20 to 181, and the binary
    // group starts at 196 and is 182 high.
    const int top = dy / 2, bottom = dy - top;
    constexpr int PaneHeight = 161;
    ListGroupBox->setGeometry(8, 8, 313 + dx, PaneHeight + top);
    RegGroupBox->setGeometry(328 + dx, 8, 121, PaneHeight + top);
    StepGroupBox->move(456 + dx, 8);
    TraceGroupBox->move(456 + dx, 64);
    BpGroupBox->move(456 + dx, 120);
    BinGroupBox->setGeometry(8, 176 + top, FormWidth - 24 + dx, PaneHeight + bottom);
    Side->Layout(FormWidth - FrameWidth + dx, 8, PaneHeight + top, PaneHeight + bottom);
}

// No control of the window is a tab stop.
bool TDebugForm::focusNextPrevChild(bool) { return false; }
