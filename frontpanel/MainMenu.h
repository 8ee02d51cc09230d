// The main window's context menu: everything the window offers beyond the device itself. Opened by
// the right button, Shift+F10 and the Menu key; the items' shortcuts also work without it. An item
// chosen comes back as a MenuAction through OnAction; the menu knows nothing of the window.
#pragma once

#include "MenuCommand.h"
#include "RememberedChoices.h"

#include <QAction>
#include <QMenu>
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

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
    QMenu* SlotsMenu;
    std::map<int, QMenu*> Slot; // by slot 1..9: its save and load items
    std::map<int, QAction*> SaveSlot;
    std::map<int, QAction*> LoadSlot;
    QAction* UndoLoad;
    std::vector<QAction*> Recent; // the recent states' items, the latest first
    QAction* ZoomIn;
    QAction* ZoomOut;
    QAction* FullScreen;
    QMenu* RecordMenu;
    QAction* RecordLcd;
    QAction* RecordInput;
    QAction* ReplayInput;
    QAction* ForgetSettings;

    // Brings the checks and the texts up to date with the window's choices.
    void Refresh(const MenuState& state);
    // Each slot's item shows whether the slot holds a state, with a small picture of its LCD (a null
    // picture for an empty slot); pictures[n] is slot n.
    void ShowSlots(const std::map<int, QImage>& pictures);
    // The recent state files, the latest first.
    void ShowRecentStates(const QStringList& files);

private:
    // Connects the item to OnAction with the action it stands for.
    void Bind(QAction* item, MenuAction action);
};

// "1x", "2x", ..., "unlimited".
QString SpeedName(int32_t speed);
