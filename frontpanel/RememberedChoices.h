// The window's choices kept between starts, in the user's own settings file of the desktop's usual
// kind: $XDG_CONFIG_HOME/pv27/window.conf (by default ~/.config/pv27/window.conf). "pv27.ini" is
// never written; its [Window] keys and WatchMode give the values where nothing is remembered, and a
// value remembered here wins over it. Values that are none of the choices are ignored.
#pragma once

#include "WindowSettings.h"

#include <QPoint>
#include <QString>
#include <QStringList>
#include <optional>

// The file, from the XDG configuration folder as it is when called.
QString RememberedChoicesFile();

class TRememberedChoices {
public:
    explicit TRememberedChoices(QString file = RememberedChoicesFile()) : File(std::move(file)) {}

    // Replaces the fields of choices that are remembered.
    void Apply(WindowChoices& choices) const;
    std::optional<int32_t> WatchMode() const;
    // Where the named window ("Main", "Debug") was last put, in screen coordinates.
    std::optional<QPoint> Place(const QString& window) const;
    // The folder the dialogs of a kind ("States", "Screenshots", "Recordings") last used; empty for none.
    QString Folder(const QString& kind) const;
    // State files saved or loaded lately, the latest first.
    QStringList RecentStates() const;

    void Remember(const WindowChoices& choices);
    void RememberWatchMode(int32_t mode);
    void RememberPlace(const QString& window, const QPoint& place);
    void RememberFolder(const QString& kind, const QString& folder);
    void AddRecentState(const QString& file);
    // Forgets everything remembered: the next start takes pv27.ini's values again.
    void Forget();

    static constexpr int RecentCount = 5;

private:
    QString File;
};
