// The main window's commands beyond the device itself, as the context menu and its shortcuts
// reach them: reset, save states, screenshots, paste, speed, pause, zoom, always on top, the watch,
// Latin letters, the keyboard map and the held keys drawn pressed.
#include "FaceOverlay.h"
#include "Main.h"
#include "MainMenu.h"
#include "session/Settings.h"
#include "core/Cpu.h"
#include "fileio/SaveFile.h"
#include "host/VirtualKeys.h"
#include "host/Warning.h"
#include "state/StateFile.h"

#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr const char* StateFilter = "Save states (*.pv27state);;All files (*)";

std::filesystem::path NativePath(const QString& file) { return QFile::encodeName(file).toStdString(); }

} // namespace

// popup() returns at once instead of waiting for a choice, so nothing after it may assume that the
// menu has closed.
void TMainForm::OpenMenu(const QPoint& globalPosition)
{
    if (closed)
        return;
    menu->Refresh();
    menu->Menu.popup(globalPosition);
}

// Returns the menu item a key press stands for, or null when it stands for none. Alt is refused
// first, so Ctrl+Alt combinations do not set off a Ctrl shortcut here. Shift is not looked at.
QAction* TMainForm::MenuShortcut(const KeyEventInput& input) const
{
    if (input.Alt)
        return nullptr;
    if (input.Ctrl) {
        switch (TKeyStrokes::VirtualKeyOf(input)) {
        case VirtualKey::LetterA + ('R' - 'A'): return menu->Reset;
        case VirtualKey::LetterA + ('S' - 'A'): return menu->SaveState;
        case VirtualKey::LetterA + ('O' - 'A'): return menu->LoadState;
        case VirtualKey::LetterA + ('V' - 'A'): return menu->Paste;
        case VirtualKey::LetterA + ('Q' - 'A'): return menu->Quit;
        default: return nullptr;
        }
    }
    switch (input.QtKey) {
    case Qt::Key_F1: return menu->KeyboardMap;
    case Qt::Key_F2: return menu->QuickSave;
    case Qt::Key_F4: return menu->QuickLoad;
    case Qt::Key_F12: return menu->ScreenshotWindow;
    case Qt::Key_Pause: return menu->Pause;
    default: return nullptr;
    }
}

// Restarts the machine with no key held, a blank display RAM and no run budget carried over.
// StopPaste puts off its message to the event loop, so that dialog cannot open halfway through.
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
    // Needed although StopPaste may have called it already: that call came before the key indices
    // were cleared, and it is skipped when no paste is active.
    UpdatePressedKeys();
}

// Resolved against the process's current directory on each call, so a quick save is found again
// only while that directory stays the same.
QString TMainForm::QuickSaveFile() { return QDir::current().absoluteFilePath(QStringLiteral("quicksave.pv27state")); }

bool TMainForm::SaveStateTo(const QString& file)
{
    const StateCheck saved = SaveStateFile(NativePath(file));
    if (!saved.Ok())
        ShowWarning(QString::fromStdString(saved.Message));
    return saved.Ok();
}

// The file is read and checked before anything running is touched, so an unreadable or declined
// one leaves the paste and the held keys as they were.
bool TMainForm::LoadStateFrom(const QString& file)
{
    std::vector<uint8_t> bytes;
    StateCheck check = ReadStateBytes(NativePath(file), bytes);
    if (check.Ok())
        check = CheckMachineState(bytes);
    bool otherRom = false;
    // A different ROM is the one problem the user may override; the consent travels on to
    // LoadMachineState as otherRom. Any other failed check ends here with its message.
    if (check.Problem == StateProblem::OtherRom) {
        if (!Dialogs.Confirm(this, QString::fromStdString(check.Message) +
                                       QStringLiteral(" Load it anyway, with the ROM image in use?")))
            return false;
        otherRom = true;
    } else if (!check.Ok()) {
        ShowWarning(QString::fromStdString(check.Message));
        return false;
    }
    StopPaste();
    // Whether the processor runs is the window's business (the debug window, the menu's pause),
    // and held keys are the user's hands, not the machine's.
    const bool emulationPaused = EmulationPaused;
    if (!LoadMachineState(bytes, otherRom).Ok())
        return false;
    EmulationPaused = emulationPaused;
    KeyIndex1 = 0;
    KeyIndex2 = 0;
    keyStrokes.ForgetHeldKeys();
    UpdatePressedKeys();
    return true;
}

void TMainForm::AskSaveState()
{
    const QString file = Dialogs.SaveFile(this, QStringLiteral("Save state"), QStringLiteral("pv27.pv27state"),
                                          QString::fromLatin1(StateFilter));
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

// Scale 0 grabs the whole window. Other scales enlarge the LCD buffer alone, without smoothing, so
// at scale 4 each pixel becomes a sharp 4 by 4 block.
QImage TMainForm::Screenshot(int scale)
{
    if (scale == 0)
        return grab().toImage().convertToFormat(QImage::Format_RGB32);
    return Pictures.LcdBuffer.scaled(LcdWidth * scale, LcdHeight * scale, Qt::IgnoreAspectRatio,
                                     Qt::FastTransformation);
}

void TMainForm::TakeScreenshot(int scale)
{
    // Taken before the dialog opens, and put on the clipboard before a file name is asked for, so
    // cancelling the dialog still leaves a picture to paste.
    const QImage image = Screenshot(scale);
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setImage(image);
    const QString suggested = scale == 0 ? QStringLiteral("pv27.png") : QStringLiteral("pv27-lcd-%1x.png").arg(scale);
    const QString file =
        Dialogs.SaveFile(this, QStringLiteral("Save screenshot"), suggested, QStringLiteral("PNG pictures (*.png)"));
    if (file.isEmpty())
        return;
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    const std::string error = SaveFile(QFile::encodeName(file).toStdString(), std::string_view(png.constData(), size_t(png.size())));
    if (!error.empty())
        ShowWarning(QStringLiteral("Failed to save the file ") + QFileInfo(file).fileName() + QStringLiteral(": ") +
                    QString::fromStdString(error));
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
    // When no character could be queued there is nothing for the ticks to type, so the paste is
    // ended and reported here: three untypable characters give Count() 0 and Skipped() 3.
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
    // Runs from the event loop once the caller is done, so the message does not interrupt a reset
    // or a state load. The call is dropped if the window is destroyed first.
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
    menu->Refresh();
}

// Sets the window's own pause, a separate flag from the EmulationPaused that LoadStateFrom carries
// across a load.
void TMainForm::SetPaused(bool on)
{
    paused = on;
    UpdateTitle();
    menu->Refresh();
}

void TMainForm::SetZoom(int32_t percent)
{
    Choices.Zoom = percent;
    ApplyZoom();
    menu->Refresh();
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
    // Read before the flag changes, since afterwards the window counts as hidden and would not be
    // shown again.
    const bool visible = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, on);
    // Changing a window's flags hides it.
    if (visible)
        show();
    menu->Refresh();
}

void TMainForm::SetWatchMode(int32_t mode)
{
    WatchMode = mode;
    // The new mode draws every element afresh, over the face's own picture of the watch.
    std::fill(std::begin(WatchDisplay.LargeDigits), std::end(WatchDisplay.LargeDigits), -1);
    std::fill(std::begin(WatchDisplay.SmallDigits), std::end(WatchDisplay.SmallDigits), -1);
    WatchDisplay.DayOfWeek = -1;
    WatchDisplay.SeparatorLit = true;
    // A copy, so drawing the digits leaves faceWatch untouched for the next change of mode. With
    // the watch off, this bare picture is what remains.
    if (!faceWatch.isNull())
        Pictures.WatchBuffer = faceWatch.copy();
    // The direct call draws the watch now instead of after the first timer interval. Values
    // outside 0 to 2 stop it.
    if (WatchMode >= 0 && WatchMode <= 2) {
        WatchTimer.start();
        OnWatchTimer();
    } else {
        WatchTimer.stop();
    }
    RepaintWatch();
    menu->Refresh();
}

void TMainForm::SetLatinLetters(bool on)
{
    Choices.LatinLetters = on;
    // keyStrokes keeps its own flag for typed keys, while PasteText reads the one in Choices, so
    // both must change together.
    keyStrokes.LatinLetters = on;
    if (keyboardMapShown)
        update();
    menu->Refresh();
}

void TMainForm::SetKeyboardMapShown(bool shown)
{
    keyboardMapShown = shown;
    update();
    menu->Refresh();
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

// Compares each of the two key sources with the key last drawn for it and repaints both areas,
// since the old key has to be drawn released. Code that changes KeyIndex1 or KeyIndex2 has to call
// this.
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
    // toAlignedRect rounds outwards so that no edge pixel is missed: at scale 1.5, x 5 and width 3
    // become 7.5 to 12, which gives x 7 and width 5.
    return QRectF(faceRect.x() * scale, faceRect.y() * scale, faceRect.width() * scale, faceRect.height() * scale)
        .toAlignedRect();
}

// Uses floor, not truncation, so a point just left of or above the face gives -1 and not column or
// row 0. At scale 2, 7 gives 3.
int TMainForm::FaceCoordinate(qreal windowCoordinate) const
{
    // Logical pixels of the face, whatever the zoom and the screen's scale factor.
    return int(std::floor(windowCoordinate / Scale()));
}
