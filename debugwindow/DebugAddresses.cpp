/*
 * Decides what an address field accepts and how its text becomes an address. An empty symbol table
 * limits the filter, length and capitals to those of a number; otherwise the text may also name a
 * label, looked up in the table.
 */
#include "DebugAddresses.h"

#include "DebugEdits.h"
#include "debugger/Numbers.h"
#include "debugger/Symbols.h"

#include <QLineEdit>
#include <algorithm>

namespace {

// Names are limited for the fields' sake; a longer label is still shown, only not typed.
constexpr int TypedNameLength = 48;

} // namespace

void FilterAddress(QLineEdit* edit, const SymbolTable& symbols)
{
    if (symbols.Empty())
        FilterDigits(edit, Radix);
    else
        FilterChars(
            edit, [](char c, int) { return IsSymbolNameChar(c); }, Radix);
}

bool IsAddressNumber(const QString& text)
{
    const std::string typed = text.trimmed().toLatin1().toStdString();
    return std::all_of(typed.begin(), typed.end(), [](char c) { return DigitValue(c) < Radix; });
}

std::optional<int32_t> AddressFromText(const QString& text, const SymbolTable& symbols)
{
    const std::string typed = text.trimmed().toLatin1().toStdString();
    // Digits are tried first: in radix 16 BEEF gives 0xBEEF even when a label has that name.
    if (IsAddressNumber(text))
        return TextToNumber(typed, Radix);
    if (const auto address = symbols.Find(typed))
        return *address;
    return std::nullopt;
}

bool AddressFieldUpperCase(const SymbolTable& symbols) { return symbols.Empty(); }

int AddressFieldLength(const SymbolTable& symbols)
{
    return symbols.Empty() ? WordDigits : std::max(WordDigits, TypedNameLength);
}
