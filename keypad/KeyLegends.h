// What is printed on each key of the face, what the key is for and which PC key reaches it. The
// firmware gives every key the meaning printed on it, so this table is also the firmware's keyboard
// contract; docs/keyboard.md carries it for readers (make-pictures --key-table prints it), the
// picture generator prints the legends from it and the window names keys with it.
#pragma once

#include "core/Keyboard.h"

#include <string>

namespace KeyLegends {

// The look of a key cap, which also groups keys of one kind.
enum class Cap {
    None,     // no place on the face
    Function, // small dark control keys
    Shift,    // the keys that select second characters, in the second colour
    Clear,    // keys that throw the line away
    Digit,    // light keys of the number block
    Operator, // light keys of the number block for signs
    Enter,    // keys that enter the line
    Letter,   // the letter block
    Halt,     // the HALT key
    Power,    // the OFF key
};

struct KeyLegend {
    int Key;
    const char* Legend; // main legend, UTF-8
    const char* Second; // second character (typed after SHIFT), or "" when there is none
    Cap Look;
    const char* Does;
    const char* PcKey; // how the PC keyboard reaches it, "" when only the mouse does
};

// Key indices 1..81 in order; 78..81 have no place on the face.
inline constexpr KeyLegend Legends[LastKey] = {
    {1, "PRG", "", Cap::Function, "program mode: lights PRG, darkens RUN", "Ctrl+P"},
    {2, "RUN", "", Cap::Function, "run mode: lights RUN, darkens PRG", "Ctrl+N"},
    {3, "▲", "", Cap::Function, "back to the previous line entered", "Ctrl+Up"},
    {4, "◄", "", Cap::Function, "cursor one character left", "Left"},
    {5, "►", "", Cap::Function, "cursor one character right", "Right"},
    {6, "DRG", "", Cap::Function, "next angle unit, DEG, RAD, GRA in turn, shown by its indicator", "Ctrl+T"},
    {7, "STOP", "", Cap::Function, "stops the processor clock until the next key; IDLE lit meanwhile", ""},
    {8, "▼", "", Cap::Function, "forward to the next line entered", "Ctrl+Down"},
    {9, "◄◄", "", Cap::Function, "cursor to the start of the word on its left", "Ctrl+Left"},
    {10, "►►", "", Cap::Function, "cursor to the start of the next word", "Ctrl+Right"},
    {11, "SHIFT", "", Cap::Shift, "the next letter key types its second character; lights the shift arrow", ""},
    {12, "CLR", "", Cap::Clear, "clears the line", "Esc"},
    {13, "DEL", "", Cap::Function, "deletes the character under the cursor", "Delete"},
    {14, "@", "", Cap::Operator, "types @", ""},
    {15, "%", "", Cap::Operator, "types %", "%"},
    {16, "7", "", Cap::Digit, "types 7", "7"},
    {17, "8", "", Cap::Digit, "types 8", "8"},
    {18, "9", "", Cap::Digit, "types 9", "9"},
    {19, "/", "", Cap::Operator, "types /", "/"},
    {20, "AC", "", Cap::Clear, "clears the line and ends SHIFT and insert mode", "Ctrl+Delete"},
    {21, "4", "", Cap::Digit, "types 4", "4"},
    {22, "5", "", Cap::Digit, "types 5", "5"},
    {23, "6", "", Cap::Digit, "types 6", "6"},
    {24, "*", "", Cap::Operator, "types *", "*"},
    {25, "EXE", "", Cap::Enter, "computes the line, as ENTER", "Ctrl+Enter"},
    {26, "1", "", Cap::Digit, "types 1", "1"},
    {27, "2", "", Cap::Digit, "types 2", "2"},
    {28, "3", "", Cap::Digit, "types 3", "3"},
    {29, "-", "", Cap::Operator, "types -", "-"},
    {30, "^", "", Cap::Operator, "types ^, the power", "^, Ctrl+-"},
    {31, "0", "", Cap::Digit, "types 0", "0"},
    {32, ".", "", Cap::Operator, "types .", "."},
    {33, "=", "", Cap::Operator, "types =; at the end of the line computes it, as EXE", "="},
    {34, "+", "", Cap::Operator, "types +", "+"},
    {35, "ANS", "", Cap::Operator, "types the last result at the cursor", "Ctrl+="},
    {36, "HOME", "", Cap::Function, "cursor to the start of the line", "Home"},
    {37, "INFO", "", Cap::Function, "shows the banner until the next key", ""},
    {38, "INS", "", Cap::Function, "switches between inserting and overwriting; INS lit while inserting", "Insert"},
    {39, "BS", "", Cap::Function, "deletes the character left of the cursor", "Backspace"},
    {40, "END", "", Cap::Function, "cursor to the end of the line", "End"},
    {41, "А", "(", Cap::Letter, "types А; after SHIFT (", "А, ("},
    {42, "Б", ")", Cap::Letter, "types Б; after SHIFT )", "Б, )"},
    {43, "В", ":", Cap::Letter, "types В; after SHIFT :", "В, :"},
    {44, "Г", ",", Cap::Letter, "types Г; after SHIFT ,", "Г, ,"},
    {45, "Д", "'", Cap::Letter, "types Д; after SHIFT '", "Д, '"},
    {46, "Е", "", Cap::Letter, "types Е, the exponent of a number (1.5Е-3)", "Е"},
    {47, "Ё", "", Cap::Letter, "types Ё", "Ё"},
    {48, "Ж", "!", Cap::Letter, "types Ж; after SHIFT !", "Ж, !"},
    {49, "З", "\"", Cap::Letter, "types З; after SHIFT \"", "З, \""},
    {50, "И", "", Cap::Letter, "types И", "И"},
    {51, "Й", "$", Cap::Letter, "types Й; after SHIFT $", "Й, $"},
    {52, "К", "", Cap::Letter, "types К", "К"},
    {53, "Л", ";", Cap::Letter, "types Л; after SHIFT ;", "Л, ;"},
    {54, "М", "<", Cap::Letter, "types М; after SHIFT <", "М, <"},
    {55, "Н", ">", Cap::Letter, "types Н; after SHIFT >", "Н, >"},
    {56, "О", "?", Cap::Letter, "types О; after SHIFT ?", "О, ?"},
    {57, "П", "Ъ", Cap::Letter, "types П; after SHIFT Ъ", "П, Ъ"},
    {58, "Р", "", Cap::Letter, "types Р", "Р"},
    {59, "С", "", Cap::Letter, "types С", "С"},
    {60, "Т", "", Cap::Letter, "types Т", "Т"},
    {61, "У", "", Cap::Letter, "types У", "У"},
    {62, "Ф", "", Cap::Letter, "types Ф", "Ф"},
    {63, "Х", "", Cap::Letter, "types Х", "Х"},
    {64, "Ц", "", Cap::Letter, "types Ц", "Ц"},
    {65, "Ч", "", Cap::Letter, "types Ч", "Ч"},
    {66, "Ш", "", Cap::Letter, "types Ш", "Ш"},
    {67, "Щ", "", Cap::Letter, "types Щ", "Щ"},
    {68, "Ы", "", Cap::Letter, "types Ы", "Ы"},
    {69, "Ь", "", Cap::Letter, "types Ь", "Ь"},
    {70, "Э", "", Cap::Letter, "types Э", "Э"},
    {71, "Ю", "", Cap::Letter, "types Ю", "Ю"},
    {72, "Я", "", Cap::Letter, "types Я", "Я"},
    {73, "SPACE", "", Cap::Function, "types a space", "Space"},
    {74, "SHIFT", "", Cap::Shift, "as the other SHIFT key", ""},
    {75, "ENTER", "", Cap::Enter, "computes the line: keeps it as the last line entered, shows the result and starts a new one", "Enter"},
    {76, "HALT", "", Cap::Halt, "on release asks the processor to enter HALT mode", ""},
    {77, "OFF", "", Cap::Power, "on release closes the emulator, which saves ram.bin", ""},
    {78, "", "", Cap::None, "free for programs", "F8"},
    {79, "", "", Cap::None, "free for programs", "F7"},
    {80, "", "", Cap::None, "free for programs", "F6"},
    {81, "", "", Cap::None, "free for programs", "F5"},
};

inline std::string KeyTableMarkdown()
{
    std::string text = "| key | legend | second | what it does | PC key |\n|---|---|---|---|---|\n";
    for (const KeyLegend& k : Legends) {
        const auto code = [](const char* s) { return *s ? "`" + std::string(s) + "`" : std::string("-"); };
        text += "| " + std::to_string(k.Key) + " | " + (*k.Legend ? code(k.Legend) : "(no face key)") + " | " +
                code(k.Second) + " | " + k.Does + " | " + (*k.PcKey ? k.PcKey : "mouse only") + " |\n";
    }
    return text;
}

} // namespace KeyLegends
