#include "Main.h"

#include "FaceOverlay.h"
#include "MainMenu.h"
#include "PictureCopy.h"
#include "PictureFiles.h"
#include "RunSpeed.h"
#include "Screenshots.h"
#include "Shortcuts.h"
#include "StateCommands.h"
#include "core/Cpu.h"
#include "host/Clock.h"
#include "host/Warning.h"
#include "keypad/KeyAreas.h"
#include "keypad/Keys.h"
#include "session/Settings.h"
#include "session/Startup.h"

#include <QClipboard>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QToolTip>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <cstring>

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

TMainForm::TMainForm() : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint)
{
    setWindowTitle(QStringLiteral("PV27"));
    setFixedSize(FaceWidth, FaceHeight);
    SetRoundedCorners();
    // Every paint covers its whole area from FaceBuffer: no background to erase first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true); // move events come whether or not a button is held
    if (const QScreen* display = screen())
        move(display->availableGeometry().center() - QPoint(FaceWidth / 2, FaceHeight / 2));

    RunTimer.Interval = RunInterval;
    RunTimer.OnTimer = [this] { OnRunTimer(); };
    RefreshTimer.setInterval(RefreshInterval);
    CursorTimer.setInterval(CursorInterval);
    WatchTimer.setInterval(WatchInterval);
    connect(&RefreshTimer, &QTimer::timeout, this, &TMainForm::OnRefreshTimer);
    connect(&CursorTimer, &QTimer::timeout, this, &TMainForm::OnCursorTimer);
    connect(&WatchTimer, &QTimer::timeout, this, &TMainForm::OnWatchTimer);

    runSliceShowDebugWindow = [this] {
        if (ShowDebugWindow)
            ShowDebugWindow();
    };
    keyStrokes.OnKeyDown = [this](uint16_t virtualKey, bool ctrl) { FormKeyDown(virtualKey, ctrl); };
    keyStrokes.OnKeyPress = [this](uint8_t c) { FormKeyPress(c); };
    keyStrokes.OnKeyUp = [this](uint16_t virtualKey) { FormKeyUp(virtualKey); };

    FormCreate();

    Choices = ReadWindowSettings();
    keyStrokes.LatinLetters = Choices.LatinLetters;
    if (Choices.AlwaysOnTop)
        setWindowFlag(Qt::WindowStaysOnTopHint, true);
    menu = std::make_unique<TMainMenu>(this);
    menu->OnAction = [this](const MenuAction& action) { Perform(action); };
    RefreshMenu();
    if (Choices.Zoom != 100) {
        ApplyZoom();
        if (const QScreen* display = screen())
            move(display->availableGeometry().center() - QPoint(width() / 2, height() / 2));
    }
    UpdateTitle();
}

TMainForm::~TMainForm() = default;

void TMainForm::FormCreate()
{
    CreatePictures(Pictures);
    RamImage = CreateMachine();
}

void TMainForm::FormShow()
{
    ReleaseKeysAndRunFreely();
    LoadPictures(Pictures);
    // A warning box of the loading runs the event loop, in which the window may have been closed.
    if (closed)
        return;
    faceWatch = Pictures.WatchBuffer.copy();
    update();
    // The LCD starts blank; the first refresh draws every element and brings it to the window.
    LcdDisplay.ResetForShow();
    CpuReset();
    RunTimer.SetEnabled(true);
    RefreshTimer.start();
    CursorTimer.start();
    if (WatchMode >= 0 && WatchMode <= 2)
        WatchTimer.start();
    else
        WatchTimer.stop();
}

void TMainForm::FormPaint(QPainter& painter, const QRect& area)
{
    QImage& face = Pictures.FaceBuffer;
    CopyRect(face, LcdX, LcdY, Pictures.LcdBuffer, 0, 0, LcdWidth, LcdHeight, Pictures.LcdBackground);
    CopyRect(face, WatchX, WatchY, Pictures.WatchBuffer, 0, 0, WatchWidth, WatchHeight, Pictures.LcdBackground);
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
    closed = true;
    EmulationPaused = true;
    RunTimer.SetEnabled(false);
    RefreshTimer.stop();
    CursorTimer.stop();
    WatchTimer.stop();
    CloseMachine(RamImage); // saves "ram.bin" unless it could not be read at start-up
    Pictures = FacePictures{};
}

void TMainForm::OnRunTimer()
{
    if (paused)
        return;
    if (RunsElsewhere && RunsElsewhere())
        return;
    // The paste types only while the processor runs, so that the firmware sees every key.
    if (Paste.Active() && !EmulationPaused && SkipTicks == 0 && Paste.Tick())
        QTimer::singleShot(0, this, [this] { PasteEnded(); });
    RunTick(Choices.Speed, runSliceShowDebugWindow);
}

// The LCD's refresh step: an idle refresh draws nothing and asks for no repaint.
void TMainForm::OnRefreshTimer()
{
    if (closed)
        return;
    if (LcdDisplay.RefreshStep())
        RepaintLcd();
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
    if (Keys::FormKeyDown(virtualKey, ctrl) == Keys::KeyAction::ShowDebugWindow && ShowDebugWindow)
        ShowDebugWindow();
}

void TMainForm::FormKeyPress(uint8_t cp1251Char) { Keys::FormKeyPress(cp1251Char); }

void TMainForm::FormKeyUp(uint16_t /*virtualKey*/) { Keys::FormKeyUp(); }

void TMainForm::FormMouseDown(Qt::MouseButton button, int x, int y)
{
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
    if (Keys::FormMouseUp(button == Qt::LeftButton) == Keys::MouseAction::CloseWindow)
        close(); // the same close sequence as the host's close command
    UpdatePressedKeys();
}

void TMainForm::FormDeactivate()
{
    Keys::FormDeactivate();
    UpdatePressedKeys();
}

bool TMainForm::StartWindowDrag()
{
    if (QWindow* window = windowHandle(); window && window->startSystemMove())
        return true;
    // Refused, for one without a window manager: move the window by the pointer's motion.
    followingPointer = true;
    grabOffset = pressGlobalPosition - pos();
    return false;
}

void TMainForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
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
    if (scale != 1) {
        // Crisp pixels: the face is scaled without smoothing, and every paint maps the same window
        // pixel to the same face pixel, so that partial paints join without seams.
        painter.setClipRegion(event->region());
        painter.scale(scale, scale);
        area = QRectF(area.x() / scale, area.y() / scale, area.width() / scale, area.height() / scale).toAlignedRect();
    }
    FormPaint(painter, area);
    for (int32_t key : shownPressed)
        PaintPressedKey(painter, key);
    if (keyboardMapShown)
        PaintKeyboardMap(painter, Choices.LatinLetters, area);
}

void TMainForm::closeEvent(QCloseEvent* event)
{
    const bool first = !closed;
    FormClose();
    event->accept();
    if (first && EndProgram)
        EndProgram();
}

void TMainForm::keyPressEvent(QKeyEvent* event)
{
    const KeyEventInput input = InputOf(event);
    if (input.QtKey == Qt::Key_Menu || (input.QtKey == Qt::Key_F10 && input.Shift)) {
        if (!input.AutoRepeat)
            OpenMenu(mapToGlobal(rect().center()));
        return;
    }
    if (const MenuAction action = ShortcutAction(input)) {
        if (!input.AutoRepeat)
            Perform(action);
        return;
    }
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
    keyStrokes.Release(InputOf(event));
    UpdatePressedKeys();
}

void TMainForm::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        pressGlobalPosition = event->globalPosition().toPoint();
    FormMouseDown(event->button(), FaceCoordinate(event->position().x()), FaceCoordinate(event->position().y()));
}

void TMainForm::mouseMoveEvent(QMouseEvent* event)
{
    if (followingPointer && (event->buttons() & Qt::LeftButton))
        move(event->globalPosition().toPoint() - grabOffset);
    FormMouseMove(FaceCoordinate(event->position().x()), FaceCoordinate(event->position().y()));
}

void TMainForm::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        followingPointer = false;
    FormMouseUp(event->button(), FaceCoordinate(event->position().x()), FaceCoordinate(event->position().y()));
}

void TMainForm::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && !isActiveWindow()) {
        // A key held now never sends its release to this window.
        keyStrokes.ForgetHeldKeys();
        followingPointer = false;
        FormDeactivate();
    }
}

// Tab is a key of the device, not a move of the focus.
bool TMainForm::focusNextPrevChild(bool) { return false; }

void TMainForm::contextMenuEvent(QContextMenuEvent* event) { OpenMenu(event->globalPos()); }

bool TMainForm::event(QEvent* event)
{
    if (event->type() != QEvent::ToolTip)
        return QWidget::event(event);
    const auto* help = static_cast<QHelpEvent*>(event);
    const int32_t key = FindKeyAt(FaceCoordinate(help->pos().x()), FaceCoordinate(help->pos().y()));
    const QString tip = KeyToolTip(key, Choices.LatinLetters);
    if (tip.isEmpty()) {
        QToolTip::hideText();
        event->ignore();
    } else {
        QToolTip::showText(help->globalPos(), tip, this, ToWindow(FaceKeyRect(key)));
    }
    return true;
}

void TMainForm::OpenMenu(const QPoint& globalPosition)
{
    if (closed)
        return;
    RefreshMenu();
    menu->Menu.popup(globalPosition);
}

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
    return state;
}

void TMainForm::RefreshMenu() { menu->Refresh(CurrentMenuState()); }

void TMainForm::PowerCycle()
{
    StopPaste();
    KeyIndex1 = 0;
    KeyIndex2 = 0;
    keyStrokes.ForgetHeldKeys();
    std::memset(DisplayRam, 0, sizeof DisplayRam);
    LcdDisplay.ResetForShow();
    RunBudget = 0;
    CpuReset();
    RepaintLcd();
    UpdatePressedKeys();
}

QString TMainForm::QuickSaveFile() { return QDir::current().absoluteFilePath(QStringLiteral("quicksave.pv27state")); }

bool TMainForm::SaveStateTo(const QString& file)
{
    const QString warning = SaveStateToFile(file);
    if (!warning.isEmpty())
        ShowWarning(warning);
    return warning.isEmpty();
}

bool TMainForm::LoadStateFrom(const QString& file)
{
    const StateLoadResult result =
        LoadStateFromFile(file, [this](const QString& question) { return Dialogs.Confirm(this, question); });
    if (!result.Warning.isEmpty())
        ShowWarning(result.Warning);
    if (!result.Loaded)
        return false;
    // Held keys are the user's hands, not the machine's.
    StopPaste();
    KeyIndex1 = 0;
    KeyIndex2 = 0;
    keyStrokes.ForgetHeldKeys();
    UpdatePressedKeys();
    return true;
}

void TMainForm::AskSaveState()
{
    const QString file =
        WithSuffix(Dialogs.SaveFile(this, QStringLiteral("Save state"), QStringLiteral("pv27.pv27state"),
                                    QString::fromLatin1(StateFilter)),
                   QStringLiteral(".pv27state"));
    if (!file.isEmpty())
        SaveStateTo(file);
}

void TMainForm::AskLoadState()
{
    const QString file = Dialogs.OpenFile(this, QStringLiteral("Load state"), QString::fromLatin1(StateFilter));
    if (!file.isEmpty())
        LoadStateFrom(file);
}

void TMainForm::QuickSave() { SaveStateTo(QuickSaveFile()); }

void TMainForm::QuickLoad()
{
    if (!QFile::exists(QuickSaveFile())) {
        ShowWarning(QStringLiteral("There is no quick save yet: F2 (Quick save) makes one."));
        return;
    }
    LoadStateFrom(QuickSaveFile());
}

QImage TMainForm::Screenshot(int scale)
{
    if (scale == 0)
        return grab().toImage().convertToFormat(QImage::Format_RGB32);
    return LcdScreenshot(Pictures.LcdBuffer, scale, Pictures.LcdBackground);
}

void TMainForm::TakeScreenshot(int scale)
{
    const QImage image = Screenshot(scale);
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setImage(image);
    const QString suggested = scale == 0 ? QStringLiteral("pv27.png") : QStringLiteral("pv27-lcd-%1x.png").arg(scale);
    const QString file = WithSuffix(
        Dialogs.SaveFile(this, QStringLiteral("Save screenshot"), suggested, QStringLiteral("PNG pictures (*.png)")),
        QStringLiteral(".png"));
    if (file.isEmpty())
        return;
    if (const QString warning = SavePng(file, image); !warning.isEmpty())
        ShowWarning(warning);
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
    QTimer::singleShot(0, this, [this] { PasteEnded(); });
}

void TMainForm::PasteEnded()
{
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
    UpdateTitle();
    RefreshMenu();
}

void TMainForm::SetPaused(bool on)
{
    paused = on;
    UpdateTitle();
    RefreshMenu();
}

void TMainForm::SetZoom(int32_t percent)
{
    Choices.Zoom = percent;
    ApplyZoom();
    RefreshMenu();
}

void TMainForm::ApplyZoom()
{
    const qreal scale = Scale();
    setFixedSize(int(std::lround(FaceWidth * scale)), int(std::lround(FaceHeight * scale)));
    SetRoundedCorners();
    update();
}

void TMainForm::SetRoundedCorners()
{
    // The headless platform of the tests has no window shapes and says so on every call.
    if (QGuiApplication::platformName() != QLatin1String("offscreen"))
        setMask(QRegion(FaceOutline(Scale()).toFillPolygon().toPolygon()));
}

void TMainForm::SetAlwaysOnTop(bool on)
{
    Choices.AlwaysOnTop = on;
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
    // The new mode draws every element afresh, over the face's own picture of the watch.
    std::fill(std::begin(WatchDisplay.LargeDigits), std::end(WatchDisplay.LargeDigits), -1);
    std::fill(std::begin(WatchDisplay.SmallDigits), std::end(WatchDisplay.SmallDigits), -1);
    WatchDisplay.DayOfWeek = -1;
    WatchDisplay.SeparatorLit = true;
    if (!faceWatch.isNull())
        Pictures.WatchBuffer = faceWatch.copy();
    if (WatchMode >= 0 && WatchMode <= 2) {
        WatchTimer.start();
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
    keyStrokes.LatinLetters = on;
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

void TMainForm::ShowAbout()
{
    Dialogs.Inform(this, QStringLiteral("About"),
                   QStringLiteral("Velmora PV-27 Emulator\n\n"
                                  "The device's keys: the left mouse button on the face, or the PC keyboard "
                                  "(F1 shows which PC key presses which device key).\n"
                                  "Everything else: the right mouse button, Shift+F10 or the Menu key."));
}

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
    const int32_t now[2] = {KeyIndex1, KeyIndex2};
    for (int source = 0; source < 2; ++source) {
        if (now[source] == shownPressed[source])
            continue;
        update(ToWindow(FaceKeyRect(shownPressed[source])));
        update(ToWindow(FaceKeyRect(now[source])));
        shownPressed[source] = now[source];
    }
}

QRect TMainForm::ToWindow(const QRect& faceRect) const
{
    const qreal scale = Scale();
    if (scale == 1 || faceRect.isEmpty())
        return faceRect;
    return QRectF(faceRect.x() * scale, faceRect.y() * scale, faceRect.width() * scale, faceRect.height() * scale)
        .toAlignedRect();
}

int TMainForm::FaceCoordinate(qreal windowCoordinate) const
{
    // Logical pixels of the face, whatever the zoom and the screen's scale factor.
    return int(std::floor(windowCoordinate / Scale()));
}
