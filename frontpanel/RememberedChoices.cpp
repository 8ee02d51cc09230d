/*
 * Keeps the window's choices in an INI file through QSettings and checks numbers as they are read
 * back. Each method opens its own short-lived QSettings on File, whose destructor writes what is
 * pending, so no settings object is held between calls. A missing or unusable number becomes an
 * empty optional, and the caller then keeps the value it had.
 */
#include "RememberedChoices.h"

#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <algorithm>
#include <iterator>

namespace {

template <size_t N>
bool IsOneOf(int32_t value, const int32_t (&choices)[N])
{
    return std::find(std::begin(choices), std::end(choices), value) != std::end(choices);
}

// A whole number stored under key, or nothing when it is missing or is none.
std::optional<int32_t> Integer(const QSettings& settings, const QString& key)
{
    bool ok = false;
    // Read as text so that toInt can tell a stored 0 from a missing key or a word: both of the
    // latter clear ok.
    const int value = settings.value(key).toString().toInt(&ok);
    return ok ? std::optional<int32_t>(value) : std::nullopt;
}

std::optional<bool> Switch(const QSettings& settings, const QString& key)
{
    const std::optional<int32_t> value = Integer(settings, key);
    // Any number but 0 and 1 counts as nothing remembered, so a stored 2 does not turn a switch
    // on.
    return value && (*value == 0 || *value == 1) ? std::optional<bool>(*value == 1) : std::nullopt;
}

} // namespace

QString RememberedChoicesFile()
{
    // GenericConfigLocation carries no application name, so the program's own folder is added
    // here.
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/pv27/window.conf");
}

void TRememberedChoices::Apply(WindowChoices& choices) const
{
    const QSettings s(File, QSettings::IniFormat);
    if (const auto speed = Integer(s, QStringLiteral("Window/Speed")); speed && IsOneOf(*speed, SpeedChoices))
        choices.Speed = *speed;
    if (const auto zoom = Integer(s, QStringLiteral("Window/Zoom")); zoom && IsOneOf(*zoom, ZoomChoices))
        choices.Zoom = *zoom;
    if (const auto onTop = Switch(s, QStringLiteral("Window/AlwaysOnTop")))
        choices.AlwaysOnTop = *onTop;
    if (const auto latin = Switch(s, QStringLiteral("Window/LatinLetters")))
        choices.LatinLetters = *latin;
}

std::optional<int32_t> TRememberedChoices::WatchMode() const
{
    const QSettings s(File, QSettings::IniFormat);
    const auto mode = Integer(s, QStringLiteral("Window/WatchMode"));
    return mode && *mode >= 0 && *mode <= 3 ? mode : std::nullopt;
}

std::optional<QPoint> TRememberedChoices::Place(const QString& window) const
{
    const QSettings s(File, QSettings::IniFormat);
    // The name is joined directly to the group: "Main" reads X from the group MainWindow, apart
    // from the Window group of the choices.
    const auto x = Integer(s, window + QStringLiteral("Window/X"));
    const auto y = Integer(s, window + QStringLiteral("Window/Y"));
    // Half a place is no place: both coordinates must be readable.
    return x && y ? std::optional<QPoint>(QPoint(*x, *y)) : std::nullopt;
}

QString TRememberedChoices::Folder(const QString& kind) const
{
    const QSettings s(File, QSettings::IniFormat);
    return s.value(QStringLiteral("Folders/") + kind).toString();
}

QStringList TRememberedChoices::RecentStates() const
{
    const QSettings s(File, QSettings::IniFormat);
    QStringList files = s.value(QStringLiteral("Recent/States")).toStringList();
    // An empty entry names no file; it goes before the cut, so it does not use up one of the
    // RecentCount places.
    files.removeAll(QString());
    return files.mid(0, RecentCount);
}

void TRememberedChoices::Remember(const WindowChoices& choices)
{
    QSettings s(File, QSettings::IniFormat);
    s.setValue(QStringLiteral("Window/Speed"), choices.Speed);
    s.setValue(QStringLiteral("Window/Zoom"), choices.Zoom);
    // Stored as 0 or 1 because Switch reads a whole number; QSettings would write a bool as
    // "true", which toInt rejects.
    s.setValue(QStringLiteral("Window/AlwaysOnTop"), int(choices.AlwaysOnTop));
    s.setValue(QStringLiteral("Window/LatinLetters"), int(choices.LatinLetters));
}

void TRememberedChoices::RememberWatchMode(int32_t mode)
{
    QSettings(File, QSettings::IniFormat).setValue(QStringLiteral("Window/WatchMode"), mode);
}

void TRememberedChoices::RememberPlace(const QString& window, const QPoint& place)
{
    QSettings s(File, QSettings::IniFormat);
    s.setValue(window + QStringLiteral("Window/X"), place.x());
    s.setValue(window + QStringLiteral("Window/Y"), place.y());
}

void TRememberedChoices::RememberFolder(const QString& kind, const QString& folder)
{
    QSettings(File, QSettings::IniFormat).setValue(QStringLiteral("Folders/") + kind, folder);
}

void TRememberedChoices::AddRecentState(const QString& file)
{
    QStringList files = RecentStates();
    // Removing before prepending moves a known file to the front: A, B, C with C added becomes C,
    // A, B. The match is on the exact text of the path.
    files.removeAll(file);
    files.prepend(file);
    QSettings(File, QSettings::IniFormat).setValue(QStringLiteral("Recent/States"), files.mid(0, RecentCount));
}

void TRememberedChoices::Forget()
{
    QSettings s(File, QSettings::IniFormat);
    s.clear();
    // Writes the cleared settings now. Left pending, they would be written when s is destroyed,
    // after the removal below, and could bring the file back.
    s.sync();
    QFile::remove(File);
}
