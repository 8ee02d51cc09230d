// The main window: the device itself. A borderless 745 x 700 window showing the face picture with
// the LCD and the watch drawn on it; it owns the pictures and the four timers that drive the
// emulator, and turns Qt's events into the handlers of the front panel.
#pragma once

#include "Lcd.h"
#include "MemoryImages.h"
#include "Pictures.h"
#include "Watch.h"
#include "host/KeyStrokes.h"
#include "host/RunTimer.h"

#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <functional>

class TMainForm : public QWidget {
public:
    // Runs FormCreate: the window is ready to be shown, with the settings read and the images loaded.
    TMainForm();

    // Shows the debug window, which pauses emulation; F3 and the run slice call it. Empty: nothing.
    std::function<void()> ShowDebugWindow;
    // Called once the close sequence has run; the program's entry ends the program there, even
    // while another of its windows is still visible.
    std::function<void()> EndProgram;

    FacePictures Pictures;
    Lcd LcdDisplay{Pictures};     // draws DisplayRam into Pictures.LcdBuffer
    Watch WatchDisplay{Pictures}; // draws the PC's clock into Pictures.WatchBuffer
    TRunTimer RunTimer;   // 10 ms, the run slice
    QTimer RefreshTimer;  // 32 ms, the LCD
    QTimer CursorTimer;   // 400 ms, the LCD cursor's blink
    QTimer WatchTimer;    // 167 ms, the watch; runs only for WatchMode 0..2
    RamImageState RamImage = RamImageState::Missing;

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
    void RepaintLcd() { update(LcdX, LcdY, LcdWidth, LcdHeight); }
    void RepaintWatch() { update(WatchX, WatchY, WatchWidth, WatchHeight); }

    bool Closed() const { return closed; }

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    TKeyStrokes keyStrokes;
    std::function<void()> runSliceShowDebugWindow;
    bool shown = false;
    bool closed = false;
    bool followingPointer = false;
    QPoint pressGlobalPosition; // where the left button last went down, in screen coordinates
    QPoint grabOffset;          // that point relative to the window while it follows the pointer
};
