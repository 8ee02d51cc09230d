/*
 * Builds the context menu once and afterwards only changes its items to match the window. The
 * constructor works in two passes: it creates the items, then binds each to a MenuAction, so the
 * loops over the maps find them filled. A chosen item hands its action to OnAction and changes
 * nothing in the window itself. Refresh, ShowSlots and ShowRecentStates carry state the other way,
 * and have to be called whenever what they show has changed.
 */
#include "MainMenu.h"

#include "WindowSettings.h"

#include <QActionGroup>
#include <QIcon>
#include <QPixmap>

namespace {

QAction* Item(QMenu* menu, const QString& text, const QKeySequence& shortcut = {})
{
    QAction* action = menu->addAction(text);
    if (!shortcut.isEmpty()) {
        action->setShortcut(shortcut);
        // Shown in the menu and active while it is open; the window handles the keys itself
        // otherwise (TMainForm::MenuShortcut), before they reach the device.
        action->setShortcutContext(Qt::WidgetShortcut);
    }
    return action;
}

// An action group is exclusive by default, so checking one choice unchecks the others in it; each
// submenu therefore needs a group of its own.
QAction* Choice(QMenu* menu, QActionGroup* group, const QString& text)
{
    QAction* action = menu->addAction(text);
    action->setCheckable(true);
    group->addAction(action);
    return action;
}

} // namespace

QString SpeedName(int32_t speed) { return speed == 0 ? QStringLiteral("unlimited") : QStringLiteral("%1x").arg(speed); }

TMainMenu::TMainMenu(QWidget* parent) : Menu(parent)
{
    QMenu* m = &Menu;
    Reset = Item(m, QStringLiteral("&Reset"), QKeySequence(Qt::CTRL | Qt::Key_R));
    m->addSeparator();
    SaveState = Item(m, QStringLiteral("&Save state..."), QKeySequence(Qt::CTRL | Qt::Key_S));
    LoadState = Item(m, QStringLiteral("&Load state..."), QKeySequence(Qt::CTRL | Qt::Key_O));
    QuickSave = Item(m, QStringLiteral("&Quick save"), QKeySequence(Qt::Key_F2));
    QuickLoad = Item(m, QStringLiteral("Quick loa&d"), QKeySequence(Qt::Key_F4));
    SlotsMenu = m->addMenu(QStringLiteral("Qu&ick slots and recent states"));
    UndoLoad = Item(SlotsMenu, QStringLiteral("&Undo load state"));
    SlotsMenu->addSeparator();
    for (int slot = 1; slot <= 9; ++slot) {
        Slot[slot] = SlotsMenu->addMenu(QStringLiteral("Slot &%1").arg(slot));
        // The digit keys follow Key_0 in order, so slot 3 is saved with Ctrl+Alt+3 and loaded with
        // Alt+3.
        SaveSlot[slot] = Item(Slot[slot], QStringLiteral("&Save to slot %1").arg(slot),
                              QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key(Qt::Key_0 + slot)));
        LoadSlot[slot] = Item(Slot[slot], QStringLiteral("&Load slot %1").arg(slot),
                              QKeySequence(Qt::ALT | Qt::Key(Qt::Key_0 + slot)));
    }
    SlotsMenu->addSeparator();
    // A fixed set of items is made now, hidden and without text. ShowRecentStates only fills and
    // reveals them, so each can be bound once to its position in the list.
    for (int n = 0; n < TRememberedChoices::RecentCount; ++n) {
        Recent.push_back(SlotsMenu->addAction(QString()));
        Recent.back()->setVisible(false);
    }
    m->addSeparator();
    ScreenshotMenu = m->addMenu(QStringLiteral("Scree&nshot"));
    // The pointer is not kept: the binding below finds this item as the first in its submenu, so
    // nothing may be inserted ahead of it.
    Item(ScreenshotMenu, QStringLiteral("Window to a &numbered file"), QKeySequence(Qt::Key_F12));
    ScreenshotWindow = Item(ScreenshotMenu, QStringLiteral("&Window..."), QKeySequence(Qt::SHIFT | Qt::Key_F12));
    for (int scale : {1, 2, 4})
        ScreenshotLcd[scale] = Item(ScreenshotMenu, QStringLiteral("LCD at &%1x...").arg(scale));
    RecordMenu = m->addMenu(QStringLiteral("Record and repla&y"));
    RecordLcd = Item(RecordMenu, QStringLiteral("Record &LCD..."));
    // Clicking a checkable item flips its mark before the command runs. Refresh has to follow to
    // show the real state, for instance when recording did not start.
    RecordLcd->setCheckable(true);
    RecordInput = Item(RecordMenu, QStringLiteral("Record &input..."));
    RecordInput->setCheckable(true);
    ReplayInput = Item(RecordMenu, QStringLiteral("&Replay input..."));
    Paste = Item(m, QStringLiteral("&Paste text"), QKeySequence(Qt::CTRL | Qt::Key_V));
    m->addSeparator();
    SpeedMenu = m->addMenu(QStringLiteral("Sp&eed"));
    auto* speeds = new QActionGroup(SpeedMenu);
    for (int32_t speed : SpeedChoices)
        Speed[speed] = Choice(SpeedMenu, speeds, SpeedName(speed));
    Pause = Item(m, QStringLiteral("P&ause"), QKeySequence(Qt::Key_Pause));
    Pause->setCheckable(true);
    ZoomMenu = m->addMenu(QStringLiteral("&Zoom"));
    auto* zooms = new QActionGroup(ZoomMenu);
    for (int32_t zoom : ZoomChoices)
        Zoom[zoom] = Choice(ZoomMenu, zooms, QStringLiteral("%1 %").arg(zoom));
    ZoomMenu->addSeparator();
    // Ctrl with = and - are the device's ANS and power keys: zooming takes the number pad's.
    ZoomIn = Item(ZoomMenu, QStringLiteral("Zoom &in"), QKeySequence(QKeyCombination(Qt::ControlModifier | Qt::KeypadModifier, Qt::Key_Plus)));
    ZoomOut = Item(ZoomMenu, QStringLiteral("Zoom &out"), QKeySequence(QKeyCombination(Qt::ControlModifier | Qt::KeypadModifier, Qt::Key_Minus)));
    // Bound below as the last action of ZoomMenu, so an item added after it would take over its
    // command.
    Item(ZoomMenu, QStringLiteral("&Actual size"), QKeySequence(Qt::CTRL | Qt::Key_0));
    FullScreen = Item(m, QStringLiteral("&Full screen"), QKeySequence(Qt::Key_F11));
    FullScreen->setCheckable(true);
    AlwaysOnTop = Item(m, QStringLiteral("Always on &top"));
    AlwaysOnTop->setCheckable(true);
    WatchMenu = m->addMenu(QStringLiteral("&Watch"));
    auto* watches = new QActionGroup(WatchMenu);
    Watch[0] = Choice(WatchMenu, watches, QStringLiteral("Time with seconds"));
    Watch[1] = Choice(WatchMenu, watches, QStringLiteral("Time with the month"));
    Watch[2] = Choice(WatchMenu, watches, QStringLiteral("Date"));
    Watch[3] = Choice(WatchMenu, watches, QStringLiteral("Off"));
    LatinLetters = Item(m, QStringLiteral("Latin letters type &Cyrillic"));
    LatinLetters->setCheckable(true);
    m->addSeparator();
    Debugger = Item(m, QStringLiteral("De&bugger"), QKeySequence(Qt::Key_F3));
    KeyboardMap = Item(m, QStringLiteral("&Keyboard map"), QKeySequence(Qt::Key_F1));
    KeyboardMap->setCheckable(true);
    About = Item(m, QStringLiteral("Ab&out"));
    ForgetSettings = Item(m, QStringLiteral("Forget window settin&gs"));
    m->addSeparator();
    Quit = Item(m, QStringLiteral("Q&uit"), QKeySequence(Qt::CTRL | Qt::Key_Q));

    Bind(Reset, {MenuCommand::Reset});
    Bind(SaveState, {MenuCommand::SaveState});
    Bind(LoadState, {MenuCommand::LoadState});
    Bind(QuickSave, {MenuCommand::QuickSave});
    Bind(QuickLoad, {MenuCommand::QuickLoad});
    Bind(ScreenshotWindow, {MenuCommand::Screenshot, 0});
    for (auto [scale, action] : ScreenshotLcd)
        Bind(action, {MenuCommand::Screenshot, scale});
    Bind(Paste, {MenuCommand::Paste});
    for (auto [speed, action] : Speed)
        Bind(action, {MenuCommand::Speed, speed});
    Bind(Pause, {MenuCommand::Pause});
    for (auto [zoom, action] : Zoom)
        Bind(action, {MenuCommand::Zoom, zoom});
    Bind(AlwaysOnTop, {MenuCommand::AlwaysOnTop});
    for (auto [mode, action] : Watch)
        Bind(action, {MenuCommand::Watch, mode});
    Bind(LatinLetters, {MenuCommand::LatinLetters});
    Bind(Debugger, {MenuCommand::Debugger});
    Bind(KeyboardMap, {MenuCommand::KeyboardMap});
    Bind(About, {MenuCommand::About});
    Bind(Quit, {MenuCommand::Quit});
    Bind(UndoLoad, {MenuCommand::UndoLoad});
    for (int slot = 1; slot <= 9; ++slot) {
        Bind(SaveSlot[slot], {MenuCommand::SaveSlot, slot});
        Bind(LoadSlot[slot], {MenuCommand::LoadSlot, slot});
    }
    // The value is the position, not the file: the third item sends 2, and the list last given to
    // ShowRecentStates decides what that means.
    for (int n = 0; n < int(Recent.size()); ++n)
        Bind(Recent[n], {MenuCommand::LoadRecent, n});
    Bind(ZoomIn, {MenuCommand::ZoomIn});
    Bind(ZoomOut, {MenuCommand::ZoomOut});
    Bind(ZoomMenu->actions().last(), {MenuCommand::Zoom, 100});
    Bind(FullScreen, {MenuCommand::FullScreen});
    Bind(ScreenshotMenu->actions().first(), {MenuCommand::QuickScreenshot});
    Bind(RecordLcd, {MenuCommand::RecordLcd});
    Bind(RecordInput, {MenuCommand::RecordInput});
    Bind(ReplayInput, {MenuCommand::ReplayInput});
    Bind(ForgetSettings, {MenuCommand::ForgetSettings});
    // Starts from the default MenuState, in which undoing a load is disabled and speed 1 and zoom
    // 100 are current. The slots keep their plain titles until ShowSlots is called.
    Refresh(MenuState{});
}

// OnAction is looked up at the moment of the click, so it may be set after construction, and a
// click before that does nothing. The lambda holds this, so the object must stay where it is; the
// connection ends with Menu.
void TMainMenu::Bind(QAction* item, MenuAction action)
{
    QObject::connect(item, &QAction::triggered, &Menu, [this, action] {
        if (OnAction)
            OnAction(action);
    });
}

// setChecked does not emit triggered, so bringing the marks up to date cannot send commands back
// through OnAction.
void TMainMenu::Refresh(const MenuState& c)
{
    for (auto [speed, action] : Speed)
        action->setChecked(speed == c.Speed);
    SpeedMenu->setTitle(c.Speed == 1 ? QStringLiteral("Sp&eed") : QStringLiteral("Sp&eed: ") + SpeedName(c.Speed));
    Pause->setChecked(c.Paused);
    Pause->setText(c.Paused ? QStringLiteral("P&ause (paused)") : QStringLiteral("P&ause"));
    for (auto [zoom, action] : Zoom) {
        // A zoom that is not among the choices leaves them all unchecked. With LargestZoom at 200,
        // an item for 200 stays enabled and larger ones are greyed.
        action->setChecked(zoom == c.Zoom);
        action->setEnabled(zoom <= c.LargestZoom);
    }
    ZoomIn->setEnabled(c.Zoom < c.LargestZoom && !c.FullScreen);
    // Takes the first entry of ZoomChoices as the smallest, so the list must keep that one in
    // front.
    ZoomOut->setEnabled(c.Zoom > ZoomChoices[0] && !c.FullScreen);
    FullScreen->setChecked(c.FullScreen);
    UndoLoad->setEnabled(c.CanUndoLoad);
    RecordLcd->setChecked(c.RecordingLcd);
    RecordLcd->setText(c.RecordingLcd ? QStringLiteral("Stop recording the &LCD") : QStringLiteral("Record &LCD..."));
    RecordInput->setChecked(c.RecordingInput);
    RecordInput->setText(c.RecordingInput ? QStringLiteral("Stop recording &input") : QStringLiteral("Record &input..."));
    ReplayInput->setEnabled(!c.RecordingInput);
    AlwaysOnTop->setChecked(c.AlwaysOnTop);
    // Modes outside 0 to 2 all count as off: -1 or 7 checks the item with key 3.
    for (auto [mode, action] : Watch)
        action->setChecked(mode == (c.WatchMode >= 0 && c.WatchMode <= 2 ? c.WatchMode : 3));
    LatinLetters->setChecked(c.LatinLetters);
    KeyboardMap->setChecked(c.KeyboardMapShown);
}

void TMainMenu::ShowSlots(const std::map<int, QImage>& pictures)
{
    // A slot missing from pictures and one with a null image are both treated as empty; loading is
    // then disabled, but saving stays enabled.
    for (auto [slot, menu] : Slot) {
        const auto picture = pictures.find(slot);
        const bool full = picture != pictures.end() && !picture->second.isNull();
        menu->setIcon(full ? QIcon(QPixmap::fromImage(picture->second)) : QIcon());
        menu->setTitle(full ? QStringLiteral("Slot &%1").arg(slot) : QStringLiteral("Slot &%1 (empty)").arg(slot));
        LoadSlot[slot]->setEnabled(full);
    }
}

void TMainMenu::ShowRecentStates(const QStringList& files)
{
    for (int n = 0; n < int(Recent.size()); ++n) {
        const bool shown = n < files.size();
        Recent[n]->setVisible(shown);
        // A single ampersand would mark a shortcut letter, so those in file names are doubled:
        // A&B.pv27state in third place becomes &c A&&B.pv27state. Items past the end of the list
        // are hidden and keep their old text.
        if (shown)
            Recent[n]->setText(QStringLiteral("&%1 ").arg(QChar('a' + n)) + QString(files[n]).replace('&', "&&"));
    }
}
