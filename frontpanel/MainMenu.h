// The main window's context menu: everything the window offers beyond the device itself. Opened by
// the right button, Shift+F10 and the Menu key; the items' shortcuts also work without it. An item
// chosen comes back as a MenuAction through OnAction; the menu knows nothing of the window.
#pragma once

#include "MenuCommand.h"

#include <QAction>
#include <QMenu>
#include <cstdint>
#include <functional>
#include <map>

class TMainMenu {
public:
    explicit TMainMenu(QWidget* parent);

    std::function<void(const MenuAction&)> OnAction;

    QMenu Menu;
    QMenu* SpeedMenu;
    QMenu* ZoomMenu;
    QMenu* WatchMenu;
    QMenu* ScreenshotMenu;
    QAction* Reset;
    QAction* SaveState;
    QAction* LoadState;
    QAction* QuickSave;
    QAction* QuickLoad;
    QAction* ScreenshotWindow;
    std::map<int, QAction*> ScreenshotLcd; // by scale 1, 2, 4
    QAction* Paste;
    QAction* Pause;
    std::map<int32_t, QAction*> Speed; // by multiple, 0 unlimited
    std::map<int32_t, QAction*> Zoom;  // by percent
    std::map<int32_t, QAction*> Watch; // by WatchMode; 3 is off
    QAction* AlwaysOnTop;
    QAction* LatinLetters;
    QAction* Debugger;
    QAction* KeyboardMap;
    QAction* About;
    QAction* Quit;

    // Brings the checks and the texts up to date with the window's choices.
    void Refresh(const MenuState& state);

private:
    // Connects the item to OnAction with the action it stands for.
    void Bind(QAction* item, MenuAction action);
};

// "1x", "2x", ..., "unlimited".
QString SpeedName(int32_t speed);
