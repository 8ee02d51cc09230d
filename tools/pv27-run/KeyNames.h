// The names a key may be given by on the command line: the legend printed on it (docs/keyboard.md),
// and for the keys without a place on the face the PC key that reaches them (F8..F5).
#pragma once

#include <optional>
#include <string>

// The key index of name, compared without regard to case ("exe", "Exe" and "EXE" are key 25;
// "ж" is key 48). A legend printed on two keys (SHIFT) names the first. nullopt for no such name.
std::optional<int> KeyByName(const std::string& name);

// All the names that name a key, in the order of the keys, one space apart: not the digits, which
// on the command line are key numbers.
std::string KeyNameList();

// The numbers of the digit keys, as "0=31 1=26 ...".
std::string DigitKeyNumbers();
