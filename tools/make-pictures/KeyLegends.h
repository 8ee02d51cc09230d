// What the face shows above the keys: the indicators of the LCD's upper strip and what they mean.
// The keys' own legends are in keypad/KeyLegends.h.
#pragma once

#include "Artwork.h"
#include "keypad/KeyLegends.h"
#include "core/DisplayMap.h"

#include <cstdio>
#include <string>

namespace KeyLegends {

// The indicators of the LCD's upper strip as the face shows them, in the order of the display
// map's Indicators table.
struct IndicatorLegend {
    const char* Symbol;
    const char* Meaning;
};
inline constexpr IndicatorLegend IndicatorLegends[20] = {
    {"hourglass", "busy: a program is running"},
    {"shift arrow", "SHIFT is active: the next letter key types its second character"},
    {"▲", "there are lines before this one"},
    {"▼", "there are lines after this one"},
    {"RUN", "run mode"},
    {"PRG", "program mode"},
    {"DEG", "angles in degrees"},
    {"RAD", "angles in radians"},
    {"GRA", "angles in grads"},
    {"INS", "insert mode"},
    {"HALT", "the processor is in HALT mode"},
    {"IDLE", "the processor clock is about to stop until a key comes"},
    {"E", "error"},
    {"M", "a value is held in memory"},
    {"◄", "the line goes on to the left of the display"},
    {"K", "constant calculation"},
    {"►", "the line goes on to the right of the display"},
    {"Σ", "a sum is being gathered"},
    {"colon", "between the third and fourth digit, for times"},
    {"battery", "battery low"},
};

// Which display byte and bit light each indicator, where it stands and what it means.
inline std::string IndicatorTableMarkdown()
{
    std::string text = "| byte (address) | bit mask | rectangle in the LCD | symbol | meaning |\n|---|---|---|---|---|\n";
    for (int i = 0; i < 20; ++i) {
        const DisplayMap::Indicator& n = DisplayMap::Indicators[i];
        const FaceLayout::Rect& r = FaceLayout::IndicatorPlaces[i];
        char place[96];
        std::snprintf(place, sizeof place, "| 0x%02X (0x%02X) | 0x%02X | %d, %d, %d x %d | ", n.Byte, 0x80 + n.Byte,
                      n.Mask, r.X, r.Y, r.Width, r.Height);
        text += place + std::string(IndicatorLegends[i].Symbol) + " | " + IndicatorLegends[i].Meaning + " |\n";
    }
    return text;
}

} // namespace KeyLegends
