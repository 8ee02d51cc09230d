// What the window's menu and its shortcuts ask the window to do: a command and, for the choices
// among several (speed, zoom, watch, screenshot scale, slot), which one. The menu and the keys
// return these; only the window carries them out, so neither needs to know the window.
#pragma once

#include <cstdint>

enum class MenuCommand {
    None,
    Reset,
    SaveState,
    LoadState,
    QuickSave,
    QuickLoad,
    Screenshot, // Value: 0 the window, 1, 2 or 4 the LCD at that scale
    Paste,
    Speed, // Value: a multiple, 0 unlimited
    Pause, // toggles
    Zoom,  // Value: percent
    AlwaysOnTop,
    Watch, // Value: WatchMode, 3 off
    LatinLetters,
    Debugger,
    KeyboardMap,
    About,
    Quit,
    ZoomIn,
    ZoomOut,
    FullScreen,      // toggles
    QuickScreenshot, // the window, to the next numbered file without a dialog
    ForgetSettings,
    SaveSlot, // Value: slot 1..9
    LoadSlot, // Value: slot 1..9
    UndoLoad,
    LoadRecent,  // Value: index in the recent states, the latest 0
    RecordLcd,   // toggles
    RecordInput, // toggles
    ReplayInput,
};

struct MenuAction {
    MenuCommand Command = MenuCommand::None;
    int32_t Value = 0;

    explicit operator bool() const { return Command != MenuCommand::None; }
    bool operator==(const MenuAction&) const = default;
};

// What the menu shows checked or in its titles.
struct MenuState {
    int32_t Speed = 1;
    int32_t Zoom = 100;
    bool AlwaysOnTop = false;
    bool LatinLetters = false;
    bool Paused = false;
    int32_t WatchMode = 0;
    bool KeyboardMapShown = false;
    bool FullScreen = false;
    int32_t LargestZoom = 300; // the largest zoom that fits the screen; larger ones are not offered
    bool CanUndoLoad = false;
    bool RecordingLcd = false;
    bool RecordingInput = false;
};
