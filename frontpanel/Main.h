// The main window: the device itself. A borderless 745 x 700 window showing the face picture with
// the LCD and the watch drawn on it; it owns the pictures and the four timers that drive the
// emulator, and turns Qt's events into the handlers of the front panel.
#pragma once

#include "Dialogs.h"
#include "FaceMessages.h"
#include "Lcd.h"
#include "MenuCommand.h"
#include "Recordings.h"
#include "PasteTyper.h"
#include "Pictures.h"
#include "Watch.h"
#include "RememberedChoices.h"
#include "ScreenFit.h"
#include "WindowSettings.h"
#include "host/KeyStrokes.h"
#include "host/RunTimer.h"
#include "session/FolderLock.h"
#include "session/InputRecord.h"
#include "session/MemoryImages.h"
#include "session/RamAutosave.h"

#include <QElapsedTimer>
#include <QList>
#include <optional>

#include <QImage>
#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>

class TMainMenu;

class TMainForm : public QWidget {
public:
    // Runs FormCreate: the window is ready to be shown, with the settings read and the images loaded.
    // screenAreas gives the screens' available areas; empty: the real screens'.
    explicit TMainForm(std::function<QList<QRect>()> screenAreas = {});
    ~TMainForm() override;

    // Shows the debug window, which pauses emulation; F3 and the run slice call it. Empty: nothing.
    std::function<void()> ShowDebugWindow;
    // When set, the run timer's slice in place of core's (the debugger's engine runs it, so that
    // its breakpoints stop the firmware while the debug window is closed).
    std::function<void()> RunSliceWith;
    // Called once the close sequence has run; the program's entry ends the program there, even
    // while another of its windows is still visible.
    std::function<void()> EndProgram;
    // While it returns true, something else runs the device at each tick (an editor's debugger
    // attached to the debug port) and the run timer's own slice is skipped.
    std::function<bool()> RunsElsewhere;

    FacePictures Pictures;
    Lcd LcdDisplay{Pictures};     // draws DisplayRam into Pictures.LcdBuffer
    Watch WatchDisplay{Pictures}; // draws the PC's clock into Pictures.WatchBuffer
    TRunTimer RunTimer;           // 10 ms, the run slice
    QTimer RefreshTimer;          // 32 ms, the LCD
    QTimer CursorTimer;           // 400 ms, the LCD cursor's blink
    QTimer WatchTimer;            // 167 ms, the watch; runs only for WatchMode 0..2
    RamImageState RamImage = RamImageState::Missing;
    // ram.bin written soon after the RAM changed, checked every second; one emulator per folder.
    RamAutosave Autosave;
    QTimer AutosaveTimer;
    FolderLock RunFolderLock;
    // The file, question and message boxes of the menu's commands; tests replace them.
    TDialogs Dialogs = StandardDialogs();
    // Speed, zoom, always on top and Latin letters: remembered from the last start, else pv27.ini's.
    WindowChoices Choices;
    // The speed the run timer runs at now: Choices.Speed, or 0 (unlimited) while fast-forwarding.
    int32_t RunSpeed() const { return fastForward ? 0 : Choices.Speed; }
    TRememberedChoices Remembered;
    TPasteTyper Paste;
    // The screens' available areas (without the desktop's panels); tests give screens of their own.
    std::function<QList<QRect>()> ScreenAreas;

    void FormCreate();
    void FormShow();
    // Composes the LCD and the watch into FaceBuffer and draws area of it on the window.
    void FormPaint(QPainter& painter, const QRect& area);
    void FormClose();

    void OnRunTimer();
    void OnRefreshTimer();
    void OnCursorTimer();
    void OnWatchTimer();

    // Input, in the front panel's terms: virtual-key codes, code page 1251, logical coordinates.
    void FormKeyDown(uint16_t virtualKey, bool ctrl);
    void FormKeyPress(uint8_t cp1251Char);
    void FormKeyUp(uint16_t virtualKey);
    void FormMouseDown(Qt::MouseButton button, int x, int y);
    void FormMouseMove(int x, int y);
    void FormMouseUp(Qt::MouseButton button, int x, int y);
    void FormDeactivate();

    // Lets the window move with the pointer while the left button stays down (a press on no key).
    // Returns true when the host's system move took over; otherwise the window follows the
    // pointer's motion itself until the button is released.
    bool StartWindowDrag();
    bool FollowingPointer() const { return followingPointer; }

    // Bring the LCD or the watch area of the screen up to date from the pictures.
    void RepaintLcd() { update(ToWindow({LcdX, LcdY, LcdWidth, LcdHeight})); }
    void RepaintWatch() { update(ToWindow({WatchX, WatchY, WatchWidth, WatchHeight})); }

    bool Closed() const { return closed; }

    // ---- the context menu and what it offers ----
    TMainMenu& Menu() { return *menu; }
    // Opens the context menu at a point of the screen; returns at once.
    void OpenMenu(const QPoint& globalPosition);
    // Carries out what a menu item or a shortcut asks for.
    void Perform(const MenuAction& action);
    MenuState CurrentMenuState() const;
    // A power cycle of the device: the display memory cleared and the processor reset; RAM kept.
    void PowerCycle();
    // Save states: through the file dialog, or the quick slots 1..9 beside ram.bin (F2 and F4 keep
    // slot 1). Failures and refusals are shown as warnings; a state made with another ROM loads
    // only if the user agrees. Every load can be undone once.
    void AskSaveState();
    void AskLoadState();
    void QuickSave() { SaveSlot(1); }
    void QuickLoad() { LoadSlot(1); }
    void SaveSlot(int slot);
    void LoadSlot(int slot);
    bool SaveStateTo(const QString& file);
    bool LoadStateFrom(const QString& file);
    bool CanUndoLoad() const { return !undoState.empty(); }
    void UndoLoad();
    static QString QuickSaveFile() { return SlotFile(1); }
    // quicksave.pv27state for slot 1, slotN.pv27state for the others; the LCD's picture beside it
    // with the suffix .png.
    static QString SlotFile(int slot);
    // Files dropped on the window: a state loads (asking as Load state does); a rom.bin or ram.bin
    // replaces the run folder's own (kept as .bak) after the user agrees, and the device restarts.
    void OpenDroppedFile(const QString& file);
    // The window as it shows (scale 0), or the LCD alone at 1x, 2x or 4x with crisp pixels.
    QImage Screenshot(int scale);
    // Copies the screenshot to the clipboard and saves it as PNG where the user says.
    void TakeScreenshot(int scale);
    // Saves the window's picture to the next numbered file of screenshots/ in the run folder.
    QString QuickScreenshot();
    // Recording the LCD as an animated GIF, and the input for an exact replay.
    void StartLcdRecording(const QString& file);
    void StopLcdRecording();
    bool RecordingLcd() const { return recordings.RecordingLcd(); }
    void StartInputRecording(const QString& file);
    void StopInputRecording();
    bool RecordingInput() const { return recordings.RecordingInput(); }
    bool ReplayInputFrom(const QString& file);
    bool Replaying() const { return recordings.Replaying(); }
    // Types the clipboard's text (PasteText for a given text); Escape or any device key stops it.
    void PasteClipboard();
    void PasteText(const QString& text);
    void StopPaste();
    void SetSpeed(int32_t speed);
    void SetPaused(bool paused);
    bool Paused() const { return paused; }
    void SetZoom(int32_t percent);
    void ZoomBy(int direction);
    // The face's scale and place in the window: the zoom, or on a full screen what fits it.
    qreal Scale() const { return view.Scale; }
    void SetFullScreen(bool on);
    bool FullScreen() const { return fullScreen; }
    // Holds the speed at unlimited while on (a held Tab).
    void SetFastForward(bool on);
    // The available area of the screen the window is on.
    QRect AvailableArea() const;
    // Forgets every remembered choice; the window takes pv27.ini's values again.
    void ForgetSettings();
    // Says text on the face for a short while.
    void ShowMessage(const QString& text);
    QString CurrentMessage() const;
    // The lasting badges: paused, a speed other than 1x, recording.
    QStringList Badges() const;
    void SetAlwaysOnTop(bool on);
    void SetWatchMode(int32_t mode);
    void SetLatinLetters(bool on);
    void SetKeyboardMapShown(bool shown);
    bool KeyboardMapShown() const { return keyboardMapShown; }
    void ShowAbout();
    QString AboutText() const;
    // The title: "PV27", and the speed or "paused" while they are not the usual.
    QString TitleText() const;
    // The keys drawn held (mouse, keyboard); 0 for none.
    int32_t ShownPressedKey(int source) const { return shownPressed[source]; }
    // Redraws the held keys when KeyIndex1 or KeyIndex2 changed since they were last drawn.
    void UpdatePressedKeys();

    // Window areas for face rectangles at the current zoom.
    QRect ToWindow(const QRect& faceRect) const;

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool event(QEvent* event) override;

private:
    void RefreshMenu();
    // Face coordinates of a window position at the current zoom.
    int FaceCoordinate(qreal windowCoordinate, int offset) const;
    void ApplyZoom();
    // Moves the window so that it lies whole on a screen.
    void KeepWindowOnScreen();
    void RepaintOverlays();
    // Says what a recording's step came to.
    void Show(const RecordingOutcome& outcome);
    void SaveSlotPicture(int slot);
    void RefreshSlots();
    QString AskFile(bool save, const QString& kind, const QString& title, const QString& suggested,
                    const QString& filter, const QString& suffix);
    // Cuts the window to the face's rounded corners where the platform can shape windows.
    void SetRoundedCorners();
    void UpdateTitle();
    void PasteEnded();

    TKeyStrokes keyStrokes;
    std::unique_ptr<TMainMenu> menu;
    bool paused = false;
    bool keyboardMapShown = false;
    bool fullScreen = false;
    bool hideOverlays = false; // while a screenshot of the device is taken
    bool fastForward = false;
    bool placeChosen = false; // the user moved the window: its place is remembered at close
    FaceView view;
    TFaceMessages messages;
    QElapsedTimer messageClock;
    QTimer messageTimer; // ends the message
    std::vector<uint8_t> undoState;
    TRecordings recordings;
    int32_t shownPressed[2] = {0, 0};
    QImage faceWatch; // the face picture's own watch area, shown while the watch is off
    std::function<void()> runSliceShowDebugWindow;
    bool shown = false;
    bool closed = false;
    bool followingPointer = false;
    QPoint pressGlobalPosition; // where the left button last went down, in screen coordinates
    QPoint grabOffset;          // that point relative to the window while it follows the pointer
};
