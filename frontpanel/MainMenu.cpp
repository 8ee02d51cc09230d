#include "MainMenu.h"

#include "WindowSettings.h"

#include <QActionGroup>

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
    m->addSeparator();
    ScreenshotMenu = m->addMenu(QStringLiteral("Scree&nshot"));
    ScreenshotWindow = Item(ScreenshotMenu, QStringLiteral("&Window..."), QKeySequence(Qt::Key_F12));
    for (int scale : {1, 2, 4})
        ScreenshotLcd[scale] = Item(ScreenshotMenu, QStringLiteral("LCD at &%1x...").arg(scale));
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
    Refresh(MenuState{});
}

void TMainMenu::Bind(QAction* item, MenuAction action)
{
    QObject::connect(item, &QAction::triggered, &Menu, [this, action] {
        if (OnAction)
            OnAction(action);
    });
}

void TMainMenu::Refresh(const MenuState& c)
{
    for (auto [speed, action] : Speed)
        action->setChecked(speed == c.Speed);
    SpeedMenu->setTitle(c.Speed == 1 ? QStringLiteral("Sp&eed") : QStringLiteral("Sp&eed: ") + SpeedName(c.Speed));
    Pause->setChecked(c.Paused);
    Pause->setText(c.Paused ? QStringLiteral("P&ause (paused)") : QStringLiteral("P&ause"));
    for (auto [zoom, action] : Zoom)
        action->setChecked(zoom == c.Zoom);
    AlwaysOnTop->setChecked(c.AlwaysOnTop);
    for (auto [mode, action] : Watch)
        action->setChecked(mode == (c.WatchMode >= 0 && c.WatchMode <= 2 ? c.WatchMode : 3));
    LatinLetters->setChecked(c.LatinLetters);
    KeyboardMap->setChecked(c.KeyboardMapShown);
}
