/*
 * Runs the front panel's window: Qt's events become face coordinates or key strokes for the
 * emulated machine, and its pictures return through FaceBuffer. The constructor wires timers and
 * settings, but the machine powers on only at the first showEvent, in FormShow. After that the run
 * timer executes slices, the refresh timer draws what changed, and paintEvent scales what
 * FormPaint composed. Menu entries and shortcuts meet in Perform. FormClose winds everything down
 * once, and the closed flag then turns late events and timer calls away.
 */
#include "Main.h"

#include "FaceOverlay.h"
#include "MainMenu.h"
#include "PictureCopy.h"
#include "PictureFiles.h"
#include "RunSpeed.h"
#include "Screenshots.h"
#include "Shortcuts.h"
#include "StateCommands.h"
#include "RunFiles.h"
#include "core/Cpu.h"
#include "host/Clock.h"
#include "host/IniFile.h"
#include "host/RegularFile.h"
#include "host/Warning.h"
#include "keypad/KeyAreas.h"
#include "keypad/KeyLatch.h"
#include "keypad/Keys.h"
#include "session/Settings.h"
#include "session/MemoryImages.h"
#include "session/Startup.h"
#include "fileio/SaveFile.h"
#include "state/MachineState.h"

#include <QClipboard>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImageReader>
#include <QPainter>
#include <QScreen>
#include <QToolTip>
#include <QWindow>
#include <algorithm>
#include <cstring>
#include <cmath>

namespace {

constexpr const char* StateFilter = "Save states (*.pv27state);;All files (*)";

// The run and cursor timers are the device's own (core/Def.h); the refresh and watch timers only
// redraw (Lcd.h, Watch.h).

KeyEventInput InputOf(const QKeyEvent* event)
{
    KeyEventInput input;
    input.QtKey = event->key();
    input.Text = event->text();
    input.Ctrl = event->modifiers() & Qt::ControlModifier;
    input.Alt = event->modifiers() & Qt::AltModifier;
    input.Shift = event->modifiers() & Qt::ShiftModifier;
    input.Keypad = event->modifiers() & Qt::KeypadModifier;
    input.AutoRepeat = event->isAutoRepeat();
    input.ScanCode = event->nativeScanCode();
    return input;
}

} // namespace

TMainForm::TMainForm(std::function<QList<QRect>()> screenAreas)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint), ScreenAreas(std::move(screenAreas))
{
    // Must be set before the first AvailableArea call below. The default asks Qt for the screens
    // at each call, so a screen connected later counts as well.
    if (!ScreenAreas)
        ScreenAreas = [] {
            QList<QRect> areas;
            for (const QScreen* display : QGuiApplication::screens())
                areas << display->availableGeometry();
            return areas;
        };
    messageClock.start();
    // The timer only asks for a repaint. Whether a message is still shown is decided by
    // messageClock when the face is painted.
    messageTimer.setSingleShot(true);
    connect(&messageTimer, &QTimer::timeout, this, [this] { update(ToWindow(MessageArea)); });
    setAcceptDrops(true);
    setWindowTitle(QStringLiteral("PV27"));
    setFixedSize(FaceWidth, FaceHeight);
    SetRoundedCorners();
    // Every paint covers its whole area from FaceBuffer: no background to erase first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true); // move events come whether or not a button is held
    move(AvailableArea().center() - QPoint(FaceWidth / 2, FaceHeight / 2));

    // Only the intervals and handlers are set here; no timer runs before FormShow has loaded the
    // pictures and powered the machine on.
    RunTimer.Interval = RunInterval;
    RunTimer.OnTimer = [this] { OnRunTimer(); };
    RefreshTimer.setInterval(RefreshInterval);
    CursorTimer.setInterval(CursorInterval);
    WatchTimer.setInterval(WatchInterval);
    connect(&RefreshTimer, &QTimer::timeout, this, &TMainForm::OnRefreshTimer);
    connect(&CursorTimer, &QTimer::timeout, this, &TMainForm::OnCursorTimer);
    connect(&WatchTimer, &QTimer::timeout, this, &TMainForm::OnWatchTimer);

    // Looks at ShowDebugWindow when called, not now, so the handler may be set or replaced after
    // construction.
    runSliceShowDebugWindow = [this] {
        if (ShowDebugWindow)
            ShowDebugWindow();
    };
    keyStrokes.OnKeyDown = [this](uint16_t virtualKey, bool ctrl) { FormKeyDown(virtualKey, ctrl); };
    keyStrokes.OnKeyPress = [this](uint8_t c) { FormKeyPress(c); };
    keyStrokes.OnKeyUp = [this](uint16_t virtualKey) { FormKeyUp(virtualKey); };

    FormCreate();

    // Two layers in a fixed order: first what pv27.ini says, then what earlier sessions remembered
    // over it. The watch mode follows the same rule.
    Choices = ReadWindowSettings();
    Remembered.Apply(Choices);
    if (const std::optional<int32_t> watch = Remembered.WatchMode())
        WatchMode = *watch;
    // A zoom remembered from a larger screen may not fit this one, so it is reduced before it
    // gives the window its size.
    Choices.Zoom = FittingZoom(QSize(FaceWidth, FaceHeight), Choices.Zoom, AvailableArea());
    keyStrokes.LatinLetters = Choices.LatinLetters;
    // The flag is set directly because SetAlwaysOnTop refreshes the menu, which does not exist
    // until the next statement.
    if (Choices.AlwaysOnTop)
        setWindowFlag(Qt::WindowStaysOnTopHint, true);
    menu = std::make_unique<TMainMenu>(this);
    menu->OnAction = [this](const MenuAction& action) { Perform(action); };
    // The window already has the size and place for 100 %. Another zoom changes the size while the
    // top left corner stays, so the window is centred again.
    if (Choices.Zoom != 100) {
        ApplyZoom();
        move(AvailableArea().center() - QPoint(width() / 2, height() / 2));
    }
    // A remembered place replaces the centring, and marking it as chosen makes FormClose store it
    // again. KeepWindowOnScreen follows because the screen it was on may be gone.
    if (const std::optional<QPoint> place = Remembered.Place(QStringLiteral("Main"))) {
        move(*place);
        placeChosen = true;
    }
    KeepWindowOnScreen();
    RefreshMenu();
    UpdateTitle();
}

// Defined here because deleting the menu through std::unique_ptr needs the complete TMainMenu,
// which MainMenu.h supplies.
TMainForm::~TMainForm() = default;

void TMainForm::FormCreate()
{
    CreatePictures(Pictures);
    RamImage = CreateMachine();
    const FolderLockState lock = RunFolderLock.Acquire();
    if (lock == FolderLockState::InUse)
        ShowWarning(QStringLiteral("Another PV-27 emulator runs in the folder %1.\nThis one runs too, but never saves "
                                   "ram.bin there: its RAM is lost when it closes (Save state keeps it).")
                        .arg(QDir::toNativeSeparators(QDir::currentPath())));
    // Only InUse turns saving off; any other outcome of Acquire still lets this window write
    // ram.bin. RamImage tells Autosave how the RAM was loaded, so CreateMachine has to come first.
    Autosave.Begin(RamImage, lock != FolderLockState::InUse);
    AutosaveTimer.setInterval(std::chrono::duration_cast<std::chrono::milliseconds>(RamAutosave::CheckInterval));
    connect(&AutosaveTimer, &QTimer::timeout, this, [this] { Autosave.Check(RamAutosave::Clock::now()); });
}

void TMainForm::FormShow()
{
    ReleaseKeysAndRunFreely();
    KeyLatch::Clear();
    LoadPictures(Pictures);
    // A warning box of the loading runs the event loop, in which the window may have been closed.
    if (closed)
        return;
    // Taken before any watch element is drawn. SetWatchMode puts this copy back whenever the mode
    // changes, so it has to be the face's own picture.
    faceWatch = Pictures.WatchBuffer.copy();
    update();
    // The LCD starts blank; the first refresh draws every element and brings it to the window.
    PowerOn();
    LcdDisplay.ResetForShow();
    // The timers start last, when pictures, machine and LCD are ready, because their handlers use
    // all three.
    RunTimer.SetEnabled(true);
    RefreshTimer.start();
    CursorTimer.start();
    AutosaveTimer.start();
    // Modes 0 to 2 keep the watch running; any other value leaves the face's own picture of it
    // standing.
    if (WatchMode >= 0 && WatchMode <= 2)
        WatchTimer.start();
    else
        WatchTimer.stop();
}

// Works in face coordinates and knows nothing of zoom: paintEvent has already set the painter's
// transformation. LCD and watch are copied into FaceBuffer whole, whatever the area, so a partial
// paint never mixes old and new parts of them.
void TMainForm::FormPaint(QPainter& painter, const QRect& area)
{
    QImage& face = Pictures.FaceBuffer;
    CopyRect(face, LcdX, LcdY, Pictures.LcdBuffer, 0, 0, LcdWidth, LcdHeight, Pictures.LcdBackground);
    CopyRect(face, WatchX, WatchY, Pictures.WatchBuffer, 0, 0, WatchWidth, WatchHeight, Pictures.LcdBackground);
    // Source mode replaces the window's pixels instead of blending with them, since there is no
    // erased background beneath.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    const QRect covered = area & face.rect();
    if (covered != area)
        painter.fillRect(area, Qt::black); // a face picture smaller than the window
    painter.drawImage(covered.topLeft(), face, covered);
    // Qt may paint only part of the window; the LCD on the screen is current only when this
    // paint covered it.
    if (area.contains(QRect(LcdX, LcdY, LcdWidth, LcdHeight)))
        LcdDisplay.LcdChanged = false;
}

void TMainForm::FormClose()
{
    if (closed)
        return;
    // Set before anything is stopped: ending a recording may open a warning box whose event loop
    // delivers further events, and these must already find the window closed.
    closed = true;
    EmulationPaused = true;
    RunTimer.SetEnabled(false);
    RefreshTimer.stop();
    CursorTimer.stop();
    WatchTimer.stop();
    StopLcdRecording();
    StopInputRecording();
    // In full screen the position is the screen's, not one the user chose, so it is not stored.
    if (placeChosen && !fullScreen)
        Remembered.RememberPlace(QStringLiteral("Main"), pos());
    AutosaveTimer.stop();
    Autosave.SaveAtClose(); // unless ram.bin could not be read at start-up or is not this one's
    // Last, and emptied rather than destroyed: LcdDisplay keeps a reference to this object.
    // paintEvent and the refresh handlers test closed before they touch the images.
    Pictures = FacePictures{};
}

void TMainForm::OnRunTimer()
{
    // The user's pause is separate from EmulationPaused: this one skips the whole tick, pasting
    // and recording included, while the other timers go on drawing.
    if (paused)
        return;
    if (RunsElsewhere && RunsElsewhere())
        return;
    // The paste types only while the processor runs, so that the firmware sees every key.
    if (Paste.Active() && !EmulationPaused && SkipTicks == 0 && Paste.Tick())
        QTimer::singleShot(0, this, [this] { PasteEnded(); });
    // Read once before the slices run, so that TickRan learns what held when the tick began even
    // if a recording or replay ends during it. Without a hook an empty function is passed.
    const bool hooked = recordings.Hooked();
    const std::function<bool()> beforeSlice =
        hooked ? std::function<bool()>([this] { return recordings.BeforeSlice(); }) : std::function<bool()>();
    // RunSliceWith, when set, replaces the usual way of running a slice; speed, clock and hook
    // stay the same. The steady clock keeps a change of the PC's time from upsetting the pace.
    if (RunSliceWith)
        RunTickWith(RunSpeed(), RunSliceWith, std::chrono::steady_clock::now, beforeSlice);
    else
        RunTick(RunSpeed(), runSliceShowDebugWindow, std::chrono::steady_clock::now, beforeSlice);
    // Made only while the LCD is recorded, as it costs a scaled picture per tick. The scale of 2
    // must match StartLcdRecording's, or the frames of one file would differ in size.
    const QImage lcd = recordings.RecordingLcd() ? LcdScreenshot(Pictures.LcdBuffer, 2, Pictures.LcdBackground) : QImage();
    if (const std::optional<RecordingOutcome> outcome = recordings.TickRan(hooked, lcd))
        Show(*outcome);
}

void TMainForm::Show(const RecordingOutcome& outcome)
{
    // The message goes first so that it is already on the face while the warning box waits for an
    // answer.
    if (!outcome.Message.isEmpty())
        ShowMessage(outcome.Message);
    if (!outcome.Warning.isEmpty())
        ShowWarning(outcome.Warning);
    RepaintOverlays();
}

// The LCD's refresh step: an idle refresh draws nothing and asks for no repaint.
void TMainForm::OnRefreshTimer()
{
    if (closed)
        return;
    if (LcdDisplay.RefreshStep())
        RepaintLcd();
    // Needed on every refresh, not just after input events: a paste presses keys from the run
    // timer, where no event of the window reports them.
    UpdatePressedKeys();
}

// Toggles the LCD cursor's phase; the next refresh shows it.
void TMainForm::OnCursorTimer() { LcdDisplay.CursorStep(); }

void TMainForm::OnWatchTimer()
{
    if (!closed && WatchDisplay.UpdateWatch(WatchMode, ReadClock()))
        RepaintWatch();
}

void TMainForm::FormKeyDown(uint16_t virtualKey, bool ctrl)
{
    // Keys decides what the key means; the debug window is opened here because only the window
    // knows its handler, which may be unset.
    if (Keys::FormKeyDown(virtualKey, ctrl) == Keys::KeyAction::ShowDebugWindow && ShowDebugWindow)
        ShowDebugWindow();
}

void TMainForm::FormKeyPress(uint8_t cp1251Char) { Keys::FormKeyPress(cp1251Char); }

void TMainForm::FormKeyUp(uint16_t /*virtualKey*/) { Keys::FormKeyUp(); }

// An index above FaceKeyCount is a part of the face that is no device key, so such presses pass
// both tests and reach Keys::FormMouseDown even during a replay or a paste.
void TMainForm::FormMouseDown(Qt::MouseButton button, int x, int y)
{
    // A replay alone presses the device's keys; the window still moves.
    if (recordings.Replaying() && button == Qt::LeftButton && FindKeyAt(x, y) <= FaceKeyCount)
        return;
    // A device key pressed by hand ends a paste under way.
    if (button == Qt::LeftButton && Paste.Active() && FindKeyAt(x, y) <= FaceKeyCount)
        StopPaste();
    if (Keys::FormMouseDown(x, y, button == Qt::LeftButton) == Keys::MouseAction::StartWindowDrag)
        StartWindowDrag();
    UpdatePressedKeys();
}

void TMainForm::FormMouseMove(int x, int y)
{
    Keys::FormMouseMove(x, y);
    UpdatePressedKeys();
}

void TMainForm::FormMouseUp(Qt::MouseButton button, int x, int y)
{
    // A release is over the key only if the pointer is still on it: Qt may report a release at a
    // new place without a move there first.
    Keys::FormMouseMove(x, y);
    // Closing waits for the release, and the move just before it lets a user who slid off the
    // button change their mind.
    if (Keys::FormMouseUp(button == Qt::LeftButton) == Keys::MouseAction::CloseWindow)
        close(); // the same close sequence as the host's close command
    UpdatePressedKeys();
}

void TMainForm::FormDeactivate()
{
    Keys::FormDeactivate();
    UpdatePressedKeys();
}

// True when the window system took over the move; false when mouseMoveEvent has to carry the
// window along.
bool TMainForm::StartWindowDrag()
{
    // A window the user has put somewhere comes back there at the next start.
    placeChosen = true;
    if (QWindow* window = windowHandle(); window && window->startSystemMove())
        return true;
    // Refused, for one without a window manager: move the window by the pointer's motion.
    followingPointer = true;
    // Where in the window the pointer took hold. Pressed at (500, 300) with the window at (400,
    // 200), the offset is (100, 100), so a pointer at (520, 310) puts the window at (420, 210).
    grabOffset = pressGlobalPosition - pos();
    return false;
}

void TMainForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Qt sends a show event each time the window reappears, for example after SetAlwaysOnTop, but
    // the machine must be powered on only once. The flag is set before the call because FormShow
    // may run the event loop.
    if (!shown && !closed) {
        shown = true;
        FormShow();
    }
}

void TMainForm::paintEvent(QPaintEvent* event)
{
    if (closed)
        return;
    QPainter painter(this);
    const qreal scale = Scale();
    QRect area = event->rect();
    if (fullScreen) {
        // Around the face: black, as a screen around a device.
        painter.setClipRegion(event->region());
        QRegion around(event->rect());
        // Uses the same mapping as the face itself, so the black border meets it without a gap.
        around -= ToWindow(QRect(0, 0, FaceWidth, FaceHeight));
        for (const QRect& r : around)
            painter.fillRect(r, Qt::black);
    }
    if (scale != 1 || !view.Offset.isNull()) {
        // Whole-number scales keep crisp pixels: the face is scaled without smoothing, and every
        // paint maps the same window pixel to the same face pixel, so that partial paints join
        // without seams. Any other scale is smooth, so that the LCD's dots and letters stay even;
        // its paints take a little more of the face around them for the same reason.
        painter.setClipRegion(event->region());
        // The offset is in window pixels, so it is applied before the scaling; in the other order
        // it would be multiplied by the scale.
        painter.translate(view.Offset);
        painter.scale(scale, scale);
        // The inverse of the painter's mapping, rounded outwards. At scale 1.5 without offset,
        // window columns 10 to 20 become 6.67 to 13.33, then 6 to 14, and with the margin for
        // smooth scales 4 to 16. The clip region keeps the surplus from being drawn outside.
        area = QRectF((area.x() - view.Offset.x()) / scale, (area.y() - view.Offset.y()) / scale, area.width() / scale,
                      area.height() / scale)
                   .toAlignedRect();
        if (scale != std::floor(scale)) {
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            area = area.adjusted(-2, -2, 2, 2) & QRect(0, 0, FaceWidth, FaceHeight);
        }
    }
    FormPaint(painter, area);
    // All that follows is drawn over the face on the window only, never into FaceBuffer, so a
    // later paint of the area without it makes it vanish.
    for (int32_t key : shownPressed)
        PaintPressedKey(painter, key);
    if (keyboardMapShown)
        PaintKeyboardMap(painter, Choices.LatinLetters, area);
    // Both the area and MessageArea are in face coordinates here, like BadgeArea below.
    if (area.intersects(MessageArea))
        PaintMessage(painter, CurrentMessage());
    if (area.intersects(BadgeArea))
        PaintBadges(painter, Badges());
}

void TMainForm::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The window system may deliver the full-screen size after showFullScreen has returned, so the
    // view is worked out again for each new size.
    if (fullScreen)
        view = FullScreenView(QSize(FaceWidth, FaceHeight), size());
}

void TMainForm::closeEvent(QCloseEvent* event)
{
    // Remembered before FormClose sets closed, so that EndProgram is called once however often the
    // window is asked to close.
    const bool first = !closed;
    FormClose();
    event->accept();
    if (first && EndProgram)
        EndProgram();
}

void TMainForm::keyPressEvent(QKeyEvent* event)
{
    // The order decides who gets a key. Menu keys, Tab, Escape in full screen and shortcuts belong
    // to the window and work during a replay too; what is left goes to the device. The window's
    // keys are swallowed on auto-repeat without acting again.
    const KeyEventInput input = InputOf(event);
    if (input.QtKey == Qt::Key_Menu || (input.QtKey == Qt::Key_F10 && input.Shift)) {
        if (!input.AutoRepeat)
            OpenMenu(mapToGlobal(rect().center()));
        return;
    }
    if (input.QtKey == Qt::Key_Tab && !input.Ctrl && !input.Alt) {
        // Tab presses no key of the device: held, it runs the device as fast as it goes.
        if (!input.AutoRepeat)
            SetFastForward(true);
        return;
    }
    if (fullScreen && input.QtKey == Qt::Key_Escape) {
        SetFullScreen(false);
        return;
    }
    // Returns even for a repeat, so that a held shortcut does not reach the device as a key.
    if (const MenuAction action = ShortcutAction(input)) {
        if (!input.AutoRepeat)
            Perform(action);
        return;
    }
    // A replay alone presses the device's keys.
    if (recordings.Replaying())
        return;
    // F3 toggles the debug window once per press: a held key's repeats would open and close it
    // in turn (the debug window's own F3 ignores them too).
    if (input.QtKey == Qt::Key_F3 && input.AutoRepeat)
        return;
    // Any device key ends a paste under way; Escape only ends it.
    if (Paste.Active()) {
        StopPaste();
        if (input.QtKey == Qt::Key_Escape)
            return;
    }
    keyStrokes.Press(input);
    UpdatePressedKeys();
}

void TMainForm::keyReleaseEvent(QKeyEvent* event)
{
    // Modifiers are not looked at, unlike in the press: Tab let go while Ctrl is held must still
    // end the fast run. Releases marked as auto-repeat do not count, since the key is still down.
    if (event->key() == Qt::Key_Tab) {
        if (!event->isAutoRepeat())
            SetFastForward(false);
        return;
    }
    keyStrokes.Release(InputOf(event));
    UpdatePressedKeys();
}

void TMainForm::mousePressEvent(QMouseEvent* event)
{
    // Stored before FormMouseDown, because a drag that starts there computes its grab offset from
    // it.
    if (event->button() == Qt::LeftButton)
        pressGlobalPosition = event->globalPosition().toPoint();
    FormMouseDown(event->button(), FaceCoordinate(event->position().x(), view.Offset.x()), FaceCoordinate(event->position().y(), view.Offset.y()));
}

void TMainForm::mouseMoveEvent(QMouseEvent* event)
{
    if (followingPointer && (event->buttons() & Qt::LeftButton))
        move(event->globalPosition().toPoint() - grabOffset);
    FormMouseMove(FaceCoordinate(event->position().x(), view.Offset.x()), FaceCoordinate(event->position().y(), view.Offset.y()));
}

void TMainForm::mouseReleaseEvent(QMouseEvent* event)
{
    // Ends the pointer-driven drag before the release is passed on, which may close the window.
    if (event->button() == Qt::LeftButton)
        followingPointer = false;
    FormMouseUp(event->button(), FaceCoordinate(event->position().x(), view.Offset.x()), FaceCoordinate(event->position().y(), view.Offset.y()));
}

void TMainForm::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // Without these tests a hide before the first show would save a machine not yet powered on,
    // and one after FormClose would follow the final save.
    if (shown && !closed)
        Autosave.SaveNow();
}

void TMainForm::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Minimising need not hide the window, so it is watched for separately from hideEvent.
    if (event->type() == QEvent::WindowStateChange && isMinimized() && !closed)
        Autosave.SaveNow();
    if (event->type() == QEvent::ActivationChange && !isActiveWindow()) {
        // A key held now never sends its release to this window.
        keyStrokes.ForgetHeldKeys();
        followingPointer = false;
        // The release of a held Tab would go to the other window and leave the device running
        // fast.
        SetFastForward(false);
        FormDeactivate();
    }
}

// Tab is a key of the device, not a move of the focus.
bool TMainForm::focusNextPrevChild(bool) { return false; }

void TMainForm::contextMenuEvent(QContextMenuEvent* event) { OpenMenu(event->globalPos()); }

// Qt has no handler of its own for tooltips; they arrive here and are looked up by the face key
// under the pointer. Other events go on to QWidget.
bool TMainForm::event(QEvent* event)
{
    if (event->type() != QEvent::ToolTip)
        return QWidget::event(event);
    const auto* help = static_cast<QHelpEvent*>(event);
    const int32_t key = FindKeyAt(FaceCoordinate(help->pos().x(), view.Offset.x()), FaceCoordinate(help->pos().y(), view.Offset.y()));
    const QString tip = KeyToolTip(key, Choices.LatinLetters);
    if (tip.isEmpty()) {
        QToolTip::hideText();
        event->ignore();
    } else {
        // Given the key's rectangle in window pixels, Qt takes the tip away once the pointer
        // leaves that key.
        QToolTip::showText(help->globalPos(), tip, this, ToWindow(FaceKeyRect(key)));
    }
    return true;
}

void TMainForm::OpenMenu(const QPoint& globalPosition)
{
    if (closed)
        return;
    // Refreshed at each opening because slot files can appear or disappear without this window's
    // doing.
    RefreshMenu();
    menu->Menu.popup(globalPosition);
}

// Toggles derive the new value from the window's state, not from a menu entry's check mark, so a
// shortcut and a menu click do the same. Entries with several choices bring theirs in
// action.Value.
void TMainForm::Perform(const MenuAction& action)
{
    switch (action.Command) {
    case MenuCommand::None: break;
    case MenuCommand::Reset: PowerCycle(); break;
    case MenuCommand::SaveState: AskSaveState(); break;
    case MenuCommand::LoadState: AskLoadState(); break;
    case MenuCommand::QuickSave: QuickSave(); break;
    case MenuCommand::QuickLoad: QuickLoad(); break;
    case MenuCommand::Screenshot: TakeScreenshot(action.Value); break;
    case MenuCommand::Paste: PasteClipboard(); break;
    case MenuCommand::Speed: SetSpeed(action.Value); break;
    case MenuCommand::Pause: SetPaused(!paused); break;
    case MenuCommand::Zoom: SetZoom(action.Value); break;
    case MenuCommand::AlwaysOnTop: SetAlwaysOnTop(!Choices.AlwaysOnTop); break;
    case MenuCommand::Watch: SetWatchMode(action.Value); break;
    case MenuCommand::LatinLetters: SetLatinLetters(!Choices.LatinLetters); break;
    case MenuCommand::Debugger:
        if (ShowDebugWindow)
            ShowDebugWindow();
        break;
    case MenuCommand::KeyboardMap: SetKeyboardMapShown(!keyboardMapShown); break;
    case MenuCommand::About: ShowAbout(); break;
    case MenuCommand::Quit: close(); break;
    case MenuCommand::ZoomIn: ZoomBy(1); break;
    case MenuCommand::ZoomOut: ZoomBy(-1); break;
    case MenuCommand::FullScreen: SetFullScreen(!fullScreen); break;
    case MenuCommand::QuickScreenshot: QuickScreenshot(); break;
    case MenuCommand::ForgetSettings: ForgetSettings(); break;
    case MenuCommand::SaveSlot: SaveSlot(action.Value); break;
    case MenuCommand::LoadSlot: LoadSlot(action.Value); break;
    case MenuCommand::UndoLoad: UndoLoad(); break;
    case MenuCommand::LoadRecent: {
        // The value is an index into the recent list, tested against the list as it is now;
        // outside it nothing is loaded.
        const QStringList recent = Remembered.RecentStates();
        if (action.Value >= 0 && action.Value < recent.size())
            LoadStateFrom(recent[action.Value]);
        break;
    }
    case MenuCommand::RecordLcd:
        // One command both starts and stops: while a recording runs it ends it, otherwise it asks
        // for a file, and an empty name means the user cancelled. Recording the input works the
        // same way.
        if (recordings.RecordingLcd())
            StopLcdRecording();
        else if (const QString file = AskFile(true, QStringLiteral("Recordings"), QStringLiteral("Record LCD"),
                                              QStringLiteral("pv27-lcd.gif"), QStringLiteral("GIF pictures (*.gif)"),
                                              QStringLiteral(".gif"));
                 !file.isEmpty())
            StartLcdRecording(file);
        break;
    case MenuCommand::RecordInput:
        if (recordings.RecordingInput())
            StopInputRecording();
        else if (const QString file = AskFile(true, QStringLiteral("Recordings"), QStringLiteral("Record input"),
                                              QStringLiteral("pv27.pv27input"),
                                              QStringLiteral("Input recordings (*.pv27input);;All files (*)"),
                                              QStringLiteral(".pv27input"));
                 !file.isEmpty())
            StartInputRecording(file);
        break;
    case MenuCommand::ReplayInput:
        if (const QString file = AskFile(false, QStringLiteral("Recordings"), QStringLiteral("Replay input"), QString(),
                                         QStringLiteral("Input recordings (*.pv27input);;All files (*)"), QString());
            !file.isEmpty())
            ReplayInputFrom(file);
        break;
    }
}

MenuState TMainForm::CurrentMenuState() const
{
    MenuState state;
    state.Speed = Choices.Speed;
    state.Zoom = Choices.Zoom;
    state.AlwaysOnTop = Choices.AlwaysOnTop;
    state.LatinLetters = Choices.LatinLetters;
    state.Paused = paused;
    state.WatchMode = WatchMode;
    state.KeyboardMapShown = keyboardMapShown;
    state.FullScreen = fullScreen;
    // Asking for the last entry of ZoomChoices yields the greatest zoom the current screen allows.
    state.LargestZoom = FittingZoom(QSize(FaceWidth, FaceHeight), ZoomChoices[std::size(ZoomChoices) - 1], AvailableArea());
    state.CanUndoLoad = CanUndoLoad();
    state.RecordingLcd = recordings.RecordingLcd();
    state.RecordingInput = recordings.RecordingInput();
    return state;
}

void TMainForm::RefreshMenu()
{
    menu->Refresh(CurrentMenuState());
    menu->ShowRecentStates(Remembered.RecentStates());
    // Looks for nine files and reads their pictures from the disk, so RefreshMenu suits user
    // actions rather than a timer.
    RefreshSlots();
}

void TMainForm::PowerCycle()
{
    // Ends a paste before the power goes, so that the rest of its text is not typed into the
    // freshly started device.
    StopPaste();
    PowerOn();
    KeyLatch::Clear();
    keyStrokes.ForgetHeldKeys();
    // Blank memory and a blank buffer go together: ResetForShow then marks every element as not
    // yet drawn, and the next refresh draws them all.
    std::memset(DisplayRam, 0, sizeof DisplayRam);
    LcdDisplay.ResetForShow();
    // Reset ends whatever the run control held: skipped ticks, a trace count, a breakpoint.
    SkipTicks = 0;
    // -1 stands for none, both here and for the breakpoint.
    TraceCount = -1;
    BreakAddress = -1;
    RepaintLcd();
    UpdatePressedKeys();
}

// Slot 1 is the quick save under its own name; slot 3 is slot3.pv27state. Both lie in the current
// folder, returned as an absolute path.
QString TMainForm::SlotFile(int slot)
{
    return QDir::current().absoluteFilePath(slot == 1 ? QStringLiteral("quicksave.pv27state")
                                                      : QStringLiteral("slot%1.pv27state").arg(slot));
}

bool TMainForm::SaveStateTo(const QString& file)
{
    const QString warning = SaveStateToFile(file);
    if (!warning.isEmpty()) {
        ShowMessage(QStringLiteral("Saving the state failed"));
        ShowWarning(warning);
        return false;
    }
    ShowMessage(QStringLiteral("State saved: ") + QFileInfo(file).fileName());
    return true;
}

bool TMainForm::LoadStateFrom(const QString& file)
{
    const StateLoadResult result =
        LoadStateFromFile(file, [this](const QString& question) { return Dialogs.Confirm(this, question); });
    // A warning and a successful load are judged separately: the warning is shown either way, and
    // Loaded alone decides whether the method goes on.
    if (!result.Warning.isEmpty()) {
        ShowMessage(QStringLiteral("Loading the state failed"));
        ShowWarning(result.Warning);
    }
    if (!result.Loaded)
        return false;
    // Replaced only after a successful load, so a refused or failed one leaves the earlier undo
    // intact.
    undoState = result.Before;
    // A recording goes on only over the machine it began with.
    StopInputRecording();
    // Held keys are the user's hands, not the machine's.
    StopPaste();
    KeyLatch::Clear();
    keyStrokes.ForgetHeldKeys();
    UpdatePressedKeys();
    ShowMessage(QStringLiteral("State loaded: ") + QFileInfo(file).fileName());
    return true;
}

void TMainForm::UndoLoad()
{
    if (undoState.empty()) {
        ShowMessage(QStringLiteral("No load to undo"));
        return;
    }
    // Taken before the restore, which overwrites the machine. If the restore fails, this copy is
    // dropped and undoState stays for another try.
    std::vector<uint8_t> current = SaveMachineState();
    if (!RestoreState(undoState)) {
        ShowMessage(QStringLiteral("Undoing the load failed"));
        return;
    }
    // Undoing twice brings the loaded state back.
    undoState = std::move(current);
    // Zero means no key held, for both sources. The restored state may hold keys that nobody
    // presses now.
    KeyIndex1 = 0;
    KeyIndex2 = 0;
    keyStrokes.ForgetHeldKeys();
    UpdatePressedKeys();
    ShowMessage(QStringLiteral("Load undone"));
}

void TMainForm::AskSaveState()
{
    const QString file = AskFile(true, QStringLiteral("States"), QStringLiteral("Save state"),
                                 QStringLiteral("pv27.pv27state"), QString::fromLatin1(StateFilter),
                                 QStringLiteral(".pv27state"));
    // Only files picked by name join the recent list; slots have menu entries of their own. The
    // same holds for loading.
    if (!file.isEmpty() && SaveStateTo(file))
        Remembered.AddRecentState(file);
}

void TMainForm::AskLoadState()
{
    const QString file = AskFile(false, QStringLiteral("States"), QStringLiteral("Load state"), QString(),
                                 QString::fromLatin1(StateFilter), QString());
    if (!file.isEmpty() && LoadStateFrom(file))
        Remembered.AddRecentState(file);
}

// Each kind of file has its own remembered folder, so saving a screenshot does not change where
// states are saved. Returns an empty name when the user cancels.
QString TMainForm::AskFile(bool save, const QString& kind, const QString& title, const QString& suggested,
                           const QString& filter, const QString& suffix)
{
    const QString folder = Remembered.Folder(kind);
    QString file;
    if (save) {
        // Without a remembered folder the bare name is passed and the dialog chooses where to
        // start.
        const QString start = folder.isEmpty() ? suggested : QDir(folder).filePath(suggested);
        file = WithSuffix(Dialogs.SaveFile(this, title, start, filter), suffix);
    } else {
        file = Dialogs.OpenFile(this, title, filter);
    }
    // A cancelled dialog leaves the remembered folder as it was.
    if (!file.isEmpty())
        Remembered.RememberFolder(kind, QFileInfo(file).absolutePath());
    return file;
}

void TMainForm::SaveSlot(int slot)
{
    // The number becomes part of a file name, so values outside 1 to 9 are dropped.
    if (slot < 1 || slot > 9)
        return;
    if (SaveStateTo(SlotFile(slot)))
        SaveSlotPicture(slot);
}

void TMainForm::LoadSlot(int slot)
{
    if (slot < 1 || slot > 9)
        return;
    if (!QFile::exists(SlotFile(slot))) {
        // QString::arg fills both %1 places of the second text with the slot number.
        ShowWarning(slot == 1 ? QStringLiteral("There is no quick save yet: F2 (Quick save) makes one.")
                              : QStringLiteral("Slot %1 is empty: Save to slot %1 (Ctrl+Alt+%1) fills it.").arg(slot));
        return;
    }
    LoadStateFrom(SlotFile(slot));
}

void TMainForm::SaveSlotPicture(int slot)
{
    // Swaps the ending: slot3.pv27state becomes slot3.png. RefreshSlots builds the name the same
    // way and has to stay in step.
    const QString picture = SlotFile(slot).chopped(int(strlen(".pv27state"))) + QStringLiteral(".png");
    // The picture only shows in the menu; a slot without one still loads.
    SavePng(picture, LcdScreenshot(Pictures.LcdBuffer, 1, Pictures.LcdBackground));
    RefreshSlots();
}

// Hands the menu a map of the slots that have a state file; a number absent from it is an empty
// slot.
void TMainForm::RefreshSlots()
{
    std::map<int, QImage> pictures;
    for (int slot = 1; slot <= 9; ++slot) {
        if (!QFile::exists(SlotFile(slot)))
            continue;
        // Read only as a regular file: a FIFO in its place would hold the window.
        QImage picture;
        QFile file;
        if (OpenRegularFile(file, SlotFile(slot).chopped(int(strlen(".pv27state"))) + QStringLiteral(".png")).isEmpty())
            picture = QImageReader(&file, "png").read();
        // A missing or unreadable picture gives a grey one, so that the slot is still listed as
        // filled.
        if (picture.isNull()) {
            picture = QImage(LcdWidth / 2, LcdHeight / 2, QImage::Format_RGB32);
            picture.fill(Qt::lightGray);
        }
        pictures[slot] = picture.scaledToHeight(32, Qt::SmoothTransformation);
    }
    menu->ShowSlots(pictures);
}

// Scale 0 means the whole device as the window shows it; any other value is the LCD alone,
// enlarged by that factor.
QImage TMainForm::Screenshot(int scale)
{
    if (scale == 0) {
        // The picture of the device: without what the window says about itself.
        hideOverlays = true;
        // grab() paints through paintEvent before it returns, so the overlays are hidden for this
        // one paint only. Pressed keys and the keyboard map stay in the picture.
        const QImage picture = grab().toImage().convertToFormat(QImage::Format_RGB32);
        hideOverlays = false;
        return picture;
    }
    return LcdScreenshot(Pictures.LcdBuffer, scale, Pictures.LcdBackground);
}

void TMainForm::TakeScreenshot(int scale)
{
    // Taken before the file dialog opens, so it shows the moment of the command although the
    // device may run on behind the dialog. The clipboard gets it even if no file is chosen.
    const QImage image = Screenshot(scale);
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setImage(image);
    const QString suggested = scale == 0 ? QStringLiteral("pv27.png") : QStringLiteral("pv27-lcd-%1x.png").arg(scale);
    const QString file = AskFile(true, QStringLiteral("Screenshots"), QStringLiteral("Save screenshot"), suggested,
                                 QStringLiteral("PNG pictures (*.png)"), QStringLiteral(".png"));
    if (file.isEmpty())
        return;
    if (const QString warning = SavePng(file, image); !warning.isEmpty()) {
        ShowMessage(QStringLiteral("Saving the screenshot failed"));
        ShowWarning(warning);
        return;
    }
    ShowMessage(QStringLiteral("Screenshot saved: ") + QFileInfo(file).fileName());
}

// Asks nothing: the next free numbered name under screenshots/ is taken. Returns the file written,
// or an empty string when none was.
QString TMainForm::QuickScreenshot()
{
    const QImage image = Screenshot(0);
    const QString file =
        NextNumberedFile(QDir::current().absoluteFilePath(QStringLiteral("screenshots")), QStringLiteral("pv27-"),
                         QStringLiteral(".png"));
    const QString warning = file.isEmpty() ? QStringLiteral("Failed to save the file screenshots/") : SavePng(file, image);
    if (!warning.isEmpty()) {
        ShowMessage(QStringLiteral("Saving the screenshot failed"));
        ShowWarning(warning);
        return {};
    }
    ShowMessage(QStringLiteral("Screenshot saved: screenshots/") + QFileInfo(file).fileName());
    return file;
}

void TMainForm::StartLcdRecording(const QString& file)
{
    // The picture passed is the recording's starting frame; OnRunTimer supplies the later ones at
    // the same scale.
    Show(recordings.StartLcd(file, LcdScreenshot(Pictures.LcdBuffer, 2, Pictures.LcdBackground)));
}

void TMainForm::StopLcdRecording()
{
    // Tested here so that FormClose can call this whether or not a recording runs.
    if (recordings.RecordingLcd())
        Show(recordings.StopLcd());
}

void TMainForm::StartInputRecording(const QString& file) { Show(recordings.StartInput(file)); }

void TMainForm::StopInputRecording()
{
    if (recordings.RecordingInput())
        Show(recordings.StopInput());
}

// A replay means something only from the machine state it was recorded on, so that state is loaded
// first, from the file StartStateFile names. False when the recording cannot be read or the state
// is not loaded.
bool TMainForm::ReplayInputFrom(const QString& file)
{
    InputRecord record;
    // The recording is read before anything is touched: a bad file leaves the machine and a
    // running recording as they were.
    if (const RecordingOutcome failed = recordings.ReadReplay(file, record); !failed.Warning.isEmpty()) {
        Show(failed);
        return false;
    }
    StopInputRecording();
    // An earlier replay ends before the new start state is loaded, so that it cannot press keys on
    // that machine.
    recordings.StopReplay();
    if (!LoadStateFrom(QString::fromStdString(StartStateFile(file.toStdString()))))
        return false;
    Show(recordings.Replay(std::move(record), file));
    return true;
}

void TMainForm::OpenDroppedFile(const QString& file)
{
    // Only the exact names rom.bin and ram.bin replace an image; a file of any other name is tried
    // as a saved state.
    const QString name = QFileInfo(file).fileName();
    if (name == QLatin1String("rom.bin") || name == QLatin1String("ram.bin")) {
        if (!Dialogs.Confirm(this, QStringLiteral("Restart the device with this %1? The run folder's own is kept as %1.bak.").arg(name)))
            return;
        // The file in the run folder is replaced first, and the images are then read from there. A
        // failure leaves the running device alone.
        if (const QString warning = ReplaceRunFile(file, name); !warning.isEmpty()) {
            ShowWarning(warning);
            return;
        }
        if (name == QLatin1String("ram.bin")) {
            // The new result is kept since the RAM now comes from the dropped file. For a new ROM
            // the RAM is copied out and put back around the reload instead.
            RamImage = LoadMemoryImages();
        } else {
            // Only the ROM is new: the RAM the device holds now is kept, not the older ram.bin.
            const std::vector<uint8_t> ram(Memory + RomEnd, Memory + RomEnd + RamSize);
            LoadMemoryImages();
            std::copy(ram.begin(), ram.end(), Memory + RomEnd);
        }
        // The kept state belongs to the device before the exchange, so there is no load left to
        // undo.
        undoState.clear();
        PowerCycle();
        ShowMessage(QStringLiteral("Restarted with the new ") + name);
        return;
    }
    if (LoadStateFrom(file))
        Remembered.AddRecentState(file);
}

void TMainForm::PasteClipboard()
{
    if (const QClipboard* clipboard = QGuiApplication::clipboard())
        PasteText(clipboard->text());
}

void TMainForm::PasteText(const QString& text)
{
    if (text.isEmpty())
        return;
    Paste.Start(text, Choices.LatinLetters);
    // No character of the text presses a key, so the paste ends at once and the skipped ones are
    // reported; otherwise OnRunTimer types them tick by tick.
    if (Paste.Count() == 0) {
        Paste.Stop();
        PasteEnded();
    }
}

void TMainForm::StopPaste()
{
    if (!Paste.Active())
        return;
    Paste.Stop();
    UpdatePressedKeys();
    // Put off until the caller is done: PasteEnded may open a box, and StopPaste is called in the
    // middle of key and mouse handling and of loading a state.
    QTimer::singleShot(0, this, [this] { PasteEnded(); });
}

void TMainForm::PasteEnded()
{
    // Read after the paste has stopped, so the count has to outlast Stop. A paste that skipped
    // nothing ends silently.
    if (Paste.Skipped() > 0)
        Dialogs.Inform(this, QStringLiteral("Paste text"),
                       Paste.Skipped() == 1
                           ? QStringLiteral("1 character presses no key of the device and was skipped.")
                           : QStringLiteral("%1 characters press no key of the device and were skipped.")
                                 .arg(Paste.Skipped()));
}

void TMainForm::SetSpeed(int32_t speed)
{
    Choices.Speed = speed;
    Remembered.Remember(Choices);
    UpdateTitle();
    RefreshMenu();
    ShowMessage(QStringLiteral("Speed: ") + SpeedName(speed));
    RepaintOverlays();
}

// No timer is stopped: OnRunTimer returns early while paused is set, and the LCD, watch and
// overlays stay alive.
void TMainForm::SetPaused(bool on)
{
    paused = on;
    if (on)
        Autosave.SaveNow();
    UpdateTitle();
    RefreshMenu();
    ShowMessage(on ? QStringLiteral("Paused (Pause goes on)") : QStringLiteral("Running"));
    RepaintOverlays();
}

void TMainForm::SetFastForward(bool on)
{
    // Returns early because each loss of activation calls this with false. Choices.Speed is not
    // touched, so letting go of Tab brings the chosen speed back.
    if (fastForward == on)
        return;
    fastForward = on;
    RepaintOverlays();
}

void TMainForm::SetZoom(int32_t percent)
{
    // The first zoom choice is accepted even when it does not fit, so that a small screen still
    // has one to use. On a refusal the menu is refreshed to mark the zoom in force.
    if (!ZoomFits(QSize(FaceWidth, FaceHeight), percent, AvailableArea()) && percent != ZoomChoices[0]) {
        ShowMessage(QStringLiteral("%1 % does not fit on this screen").arg(percent));
        RefreshMenu();
        return;
    }
    Choices.Zoom = percent;
    Remembered.Remember(Choices);
    // In full screen the choice is only stored; SetFullScreen applies it on the way back.
    if (!fullScreen) {
        ApplyZoom();
        KeepWindowOnScreen();
    }
    RefreshMenu();
    ShowMessage(QStringLiteral("Zoom: %1 %").arg(percent));
}

void TMainForm::ZoomBy(int direction)
{
    if (fullScreen)
        return;
    const int32_t zoom = ZoomStep(QSize(FaceWidth, FaceHeight), Choices.Zoom, direction, AvailableArea());
    // ZoomStep returns the current zoom when there is no further step, and then only a message
    // appears.
    if (zoom != Choices.Zoom)
        SetZoom(zoom);
    else
        ShowMessage(direction > 0 ? QStringLiteral("A larger zoom does not fit on this screen")
                                  : QStringLiteral("Zoom: %1 %").arg(zoom));
}

void TMainForm::ApplyZoom()
{
    // The view comes first because Scale(), the size and the corners follow from it. Zoom 150
    // gives scale 1.5; a side of 401 would become 601.5 and be rounded to 602.
    view = FaceView{Choices.Zoom / 100.0, QPoint(), false};
    const qreal scale = Scale();
    setFixedSize(int(std::lround(FaceWidth * scale)), int(std::lround(FaceHeight * scale)));
    SetRoundedCorners();
    update();
}

QRect TMainForm::AvailableArea() const
{
    const QList<QRect> areas = ScreenAreas();
    // With no screen reported, an area the size of the face keeps the callers' arithmetic valid.
    if (areas.isEmpty())
        return QRect(0, 0, FaceWidth, FaceHeight);
    // The screen that holds the window's centre, else the first.
    const QPoint centre = geometry().center();
    for (const QRect& area : areas)
        if (area.contains(centre))
            return area;
    return areas.first();
}

void TMainForm::KeepWindowOnScreen()
{
    if (!fullScreen)
        move(KeepOnScreen(QRect(pos(), size()), ScreenAreas()));
}

void TMainForm::SetFullScreen(bool on)
{
    if (fullScreen == on)
        return;
    // Set before the window changes, since resizeEvent and SetRoundedCorners act on it while the
    // change is under way.
    fullScreen = on;
    if (on) {
        // ApplyZoom fixed the size, and these limits would keep the window from filling the
        // screen. The mask would likewise cut it to the face's outline.
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        clearMask();
        showFullScreen();
        view = FullScreenView(QSize(FaceWidth, FaceHeight), size());
        ShowMessage(QStringLiteral("Full screen: F11 or Escape leaves"));
    } else {
        showNormal();
        // Restores all that full screen took away: scale, fixed size and rounded corners.
        ApplyZoom();
        KeepWindowOnScreen();
    }
    update();
    RefreshMenu();
}

// The mask is in window pixels, so it has to be set anew after each change of scale.
void TMainForm::SetRoundedCorners()
{
    // The headless platform of the tests has no window shapes and says so on every call.
    if (QGuiApplication::platformName() != QLatin1String("offscreen") && !fullScreen)
        setMask(QRegion(FaceOutline(Scale()).toFillPolygon().toPolygon()));
}

void TMainForm::ForgetSettings()
{
    Remembered.Forget();
    // Otherwise FormClose would store the window's place again.
    placeChosen = false;
    // Back to what pv27.ini says, as the next start would be.
    const WindowChoices given = ReadWindowSettings();
    Choices.Speed = given.Speed;
    // Done only on a difference, because changing the flag hides the window and shows it again.
    if (Choices.AlwaysOnTop != given.AlwaysOnTop)
        SetAlwaysOnTop(given.AlwaysOnTop);
    SetLatinLetters(given.LatinLetters);
    Choices.Zoom = FittingZoom(QSize(FaceWidth, FaceHeight), given.Zoom, AvailableArea());
    if (!fullScreen)
        ApplyZoom();
    SetWatchMode(ReadIniInteger(SettingsFilePath(), QStringLiteral("Settings"), QStringLiteral("WatchMode"), 0));
    // The settings of this session were remembered again on the way: forgotten once more.
    Remembered.Forget();
    UpdateTitle();
    RefreshMenu();
    ShowMessage(QStringLiteral("Window settings forgotten: pv27.ini's are used"));
    RepaintOverlays();
}

void TMainForm::ShowMessage(const QString& text)
{
    messages.Show(text, messageClock.elapsed());
    // The 20 ms more let the message expire by messageClock before the repaint; fired earlier, the
    // timer would find it still current and leave it standing. A newer message restarts the wait.
    messageTimer.start(MessageMilliseconds + 20);
    update(ToWindow(MessageArea));
}

QString TMainForm::CurrentMessage() const { return hideOverlays ? QString() : messages.Current(messageClock.elapsed()); }

QStringList TMainForm::Badges() const
{
    QStringList badges;
    if (hideOverlays)
        return badges;
    if (paused)
        badges << QStringLiteral("PAUSED");
    // FAST takes the place of the speed's badge, as the chosen speed is not the one running while
    // Tab is held.
    if (fastForward)
        badges << QStringLiteral("FAST");
    else if (Choices.Speed != 1)
        badges << SpeedName(Choices.Speed).toUpper();
    if (recordings.RecordingLcd())
        badges << QStringLiteral("REC LCD");
    if (recordings.RecordingInput())
        badges << QStringLiteral("REC KEYS");
    if (recordings.Replaying())
        badges << QStringLiteral("REPLAY");
    return badges;
}

void TMainForm::RepaintOverlays()
{
    update(ToWindow(BadgeArea));
    update(ToWindow(MessageArea));
}

void TMainForm::SetAlwaysOnTop(bool on)
{
    Choices.AlwaysOnTop = on;
    Remembered.Remember(Choices);
    // Read before the flag changes, since afterwards the window is hidden in either case.
    const bool visible = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, on);
    // Changing a window's flags hides it.
    if (visible)
        show();
    RefreshMenu();
}

void TMainForm::SetWatchMode(int32_t mode)
{
    WatchMode = mode;
    // Every value outside 0 to 2 is remembered as 3: a mode of -5 is stored as 3, while WatchMode
    // itself keeps -5.
    Remembered.RememberWatchMode(mode >= 0 && mode <= 2 ? mode : 3);
    // The new mode draws every element afresh, over the face's own picture of the watch.
    std::fill(std::begin(WatchDisplay.LargeDigits), std::end(WatchDisplay.LargeDigits), -1);
    std::fill(std::begin(WatchDisplay.SmallDigits), std::end(WatchDisplay.SmallDigits), -1);
    WatchDisplay.DayOfWeek = -1;
    WatchDisplay.SeparatorLit = true;
    // A copy again, so that drawing the watch does not spoil the kept picture. It is null until
    // FormShow has loaded the pictures.
    if (!faceWatch.isNull())
        Pictures.WatchBuffer = faceWatch.copy();
    if (WatchMode >= 0 && WatchMode <= 2) {
        WatchTimer.start();
        // Draws the new mode now; the timer alone would show the bare face picture for one
        // interval.
        OnWatchTimer();
    } else {
        WatchTimer.stop();
    }
    RepaintWatch();
    RefreshMenu();
}

void TMainForm::SetLatinLetters(bool on)
{
    Choices.LatinLetters = on;
    Remembered.Remember(Choices);
    keyStrokes.LatinLetters = on;
    // The map's labels depend on the letters, so it is painted again if it is open.
    if (keyboardMapShown)
        update();
    RefreshMenu();
}

void TMainForm::SetKeyboardMapShown(bool shown)
{
    keyboardMapShown = shown;
    update();
    RefreshMenu();
}

void TMainForm::ShowAbout() { Dialogs.Inform(this, QStringLiteral("About"), AboutText()); }

QString TMainForm::AboutText() const
{
    const QString source = QStringLiteral(PV27_SOURCE_DIR);
    const auto link = [](const QString& path, const QString& text) {
        return QStringLiteral("<a href=\"%1\">%2</a>").arg(QUrl::fromLocalFile(path).toString(), text.toHtmlEscaped());
    };
    QString guide;
    // The source folder's path is fixed at build time and may not exist on this computer, so it is
    // looked for before links are made.
    if (QFileInfo::exists(source + QStringLiteral("/README.md")))
        guide = link(source + QStringLiteral("/README.md"), QStringLiteral("README.md")) + QStringLiteral(" and ") +
                link(source + QStringLiteral("/docs"), QStringLiteral("docs/")) + QStringLiteral(" in ") +
                source.toHtmlEscaped();
    else
        guide = QStringLiteral("README.md and docs/ come with the source");
    // The four texts go in with one arg call, in a single pass, so a %1 in the folder's name stays
    // plain text. Paths are escaped because the text is HTML.
    return QStringLiteral("<p><b>Velmora PV-27 Emulator</b>, version %1</p>"
                          "<p>Licence: MIT. Built with Qt %2 (running on Qt %3).</p>"
                          "<p>Runs in: %4</p>"
                          "<p>Read more: %5</p>"
                          "<p>The device's keys: the left mouse button on the face, or the PC keyboard "
                          "(F1 shows which PC key presses which device key). "
                          "Everything else: the right mouse button, Shift+F10 or the Menu key.</p>")
        .arg(QStringLiteral(PV27_VERSION), QStringLiteral(QT_VERSION_STR), QString::fromLatin1(qVersion()),
             QDir::currentPath().toHtmlEscaped(), guide);
}

// The two parts are optional: paused at normal speed gives "PV27 - paused", and at another speed
// the speed's name comes before ", paused".
QString TMainForm::TitleText() const
{
    QString state;
    if (Choices.Speed != 1)
        state = SpeedName(Choices.Speed);
    if (paused)
        state += state.isEmpty() ? QStringLiteral("paused") : QStringLiteral(", paused");
    return state.isEmpty() ? QStringLiteral("PV27") : QStringLiteral("PV27 - ") + state;
}

void TMainForm::UpdateTitle() { setWindowTitle(TitleText()); }

void TMainForm::UpdatePressedKeys()
{
    // Two sources can hold a key at once, so each is compared and repainted by itself. paintEvent
    // draws from shownPressed, which therefore changes together with the repaint requests.
    const int32_t now[2] = {KeyIndex1, KeyIndex2};
    for (int source = 0; source < 2; ++source) {
        if (now[source] == shownPressed[source])
            continue;
        // Both the key let go and the one now held need a repaint, or the old mark would stay on
        // the face.
        update(ToWindow(FaceKeyRect(shownPressed[source])));
        update(ToWindow(FaceKeyRect(now[source])));
        shownPressed[source] = now[source];
    }
}

QRect TMainForm::ToWindow(const QRect& faceRect) const
{
    const qreal scale = Scale();
    // An empty rectangle must stay empty: the spread would make it a real area 4 pixels wide.
    if ((scale == 1 && view.Offset.isNull()) || faceRect.isEmpty())
        return faceRect;
    // A smooth scale draws a little beyond the rectangle's edges.
    const int spread = scale == std::floor(scale) ? 0 : 2;
    // Scale 1.5 without offset maps a rectangle at 10, 20 wide, to 15 and 30, and the spread makes
    // it start at 13 and be 34 wide.
    return QRectF(faceRect.x() * scale + view.Offset.x() - spread, faceRect.y() * scale + view.Offset.y() - spread,
                  faceRect.width() * scale + 2 * spread, faceRect.height() * scale + 2 * spread)
        .toAlignedRect();
}

// The inverse of paintEvent's mapping. Rounding down, not towards zero, keeps a pointer left of
// the face outside it: with offset 100 and scale 2, window position 99 gives -1 where a plain cast
// would give 0.
int TMainForm::FaceCoordinate(qreal windowCoordinate, int offset) const
{
    // Logical pixels of the face, whatever the zoom and the screen's scale factor.
    return int(std::floor((windowCoordinate - offset) / Scale()));
}

void TMainForm::dragEnterEvent(QDragEnterEvent* event)
{
    const QList<QUrl> urls = event->mimeData()->urls();
    // Exactly one local file is taken; without this acceptance Qt would not deliver the drop at
    // all.
    if (urls.size() == 1 && urls.first().isLocalFile())
        event->acceptProposedAction();
}

void TMainForm::dropEvent(QDropEvent* event)
{
    const QList<QUrl> urls = event->mimeData()->urls();
    if (urls.size() != 1 || !urls.first().isLocalFile())
        return;
    event->acceptProposedAction();
    // The drop ends before any question is asked, so that the other program is not held up.
    const QString file = urls.first().toLocalFile();
    // The name is captured by value because the event no longer exists when the call runs.
    QTimer::singleShot(0, this, [this, file] { OpenDroppedFile(file); });
}
