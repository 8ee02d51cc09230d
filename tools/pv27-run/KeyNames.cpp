#include "KeyNames.h"

#include <QString>
#include <string_view>

#include "keypad/KeyLegends.h"

namespace {

// A key with no legend is named by its PC key, which the table gives as one word (F8).
std::string_view NameOf(const KeyLegends::KeyLegend& key) { return *key.Legend ? key.Legend : key.PcKey; }

} // namespace

std::optional<int> KeyByName(const std::string& name)
{
    const QString wanted = QString::fromUtf8(name.data(), qsizetype(name.size()));
    for (const KeyLegends::KeyLegend& key : KeyLegends::Legends) {
        const std::string_view own = NameOf(key);
        if (QString::fromUtf8(own.data(), qsizetype(own.size())).compare(wanted, Qt::CaseInsensitive) == 0)
            return key.Key;
    }
    return std::nullopt;
}

std::string KeyNameList()
{
    std::string list;
    for (const KeyLegends::KeyLegend& key : KeyLegends::Legends) {
        const std::string_view name = NameOf(key);
        if (KeyByName(std::string(name)) != key.Key || (name.size() == 1 && name[0] >= '0' && name[0] <= '9'))
            continue; // a legend of two keys (SHIFT) names the first only; digits are key numbers
        if (!list.empty())
            list += ' ';
        list += name;
    }
    return list;
}

std::string DigitKeyNumbers()
{
    std::string list;
    for (char digit = '0'; digit <= '9'; ++digit)
        if (const auto key = KeyByName(std::string(1, digit)))
            list += (list.empty() ? "" : " ") + std::string(1, digit) + "=" + std::to_string(*key);
    return list;
}
