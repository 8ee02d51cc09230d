// The fields that take an address (the listing's and the binary editor's first address, the
// breakpoint): digits of Radix, and once the firmware's symbols are loaded a label's name too.
// With no symbols they are exactly number fields.
#pragma once

#include <QString>
#include <cstdint>
#include <optional>

class QLineEdit;
class SymbolTable;

// Keeps the digits of Radix, and with symbols the characters of a name.
void FilterAddress(QLineEdit* edit, const SymbolTable& symbols);

// True when every character is a digit of Radix (also for an empty text).
bool IsAddressNumber(const QString& text);

// The address the text gives: digits of Radix read as a number (also a name that reads as one),
// anything else as a label's name; an empty text is 0, as in a number field. nullopt for a name
// that no label has. A number may lie above 0xFFFF in a radix below 16, as typed.
std::optional<int32_t> AddressFromText(const QString& text, const SymbolTable& symbols);

// Names keep their case; numbers are shown in capitals when no name can be typed.
bool AddressFieldUpperCase(const SymbolTable& symbols);

// Characters an address field takes: a number's digits, or with symbols a name of up to this many.
int AddressFieldLength(const SymbolTable& symbols);
