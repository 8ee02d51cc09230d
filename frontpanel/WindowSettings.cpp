/*
 * Reads the window's starting choices from the settings file, replacing unsuitable values with
 * defaults.
 */
#include "WindowSettings.h"

#include "session/Settings.h"
#include "host/IniFile.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

namespace {

template <size_t N>
int32_t OneOf(int32_t value, const int32_t (&choices)[N], int32_t fallback)
{
    return std::find(std::begin(choices), std::end(choices), value) != std::end(choices) ? value : fallback;
}

} // namespace

WindowChoices ReadWindowSettings()
{
    const QString file = SettingsFilePath();
    const QString section = QStringLiteral("Window");
    // A value no whole number can take marks a missing key, so that only 0 and 1 count as switches.
    constexpr int32_t Missing = INT32_MIN;
    WindowChoices choices;
    // Two fallbacks work together: ReadIniInteger covers a missing or unreadable number, OneOf a
    // number not offered. Speed=3 gives 1, while Speed=0 is in the list and stays 0.
    choices.Speed = OneOf(ReadIniInteger(file, section, QStringLiteral("Speed"), 1), SpeedChoices, 1);
    choices.Zoom = OneOf(ReadIniInteger(file, section, QStringLiteral("Zoom"), 100), ZoomChoices, 100);
    // Exactly 1 switches it on; 2 or a missing key gives false.
    choices.AlwaysOnTop = ReadIniInteger(file, section, QStringLiteral("AlwaysOnTop"), Missing) == 1;
    choices.LatinLetters = ReadIniInteger(file, section, QStringLiteral("LatinLetters"), Missing) == 1;
    return choices;
}
