// Key codes, code page 1251 and the keystroke sequence of the host layer.
#include "host/CodePage1251.h"
#include "host/KeyStrokes.h"
#include "host/VirtualKeys.h"

#include <Qt>
#include <gtest/gtest.h>
#include <string>
#include <vector>

// The codes are Windows virtual-key codes, and the keypad flag picks between two of them: 4 is
// 0x34 on the main keys and 0x64 on the keypad. A shifted sign gives the code of its key, so !
// gives the 0x31 of the digit 1. 0 means that the key has no code, as for a Cyrillic letter or a
// volume key.
TEST(VirtualKeys, QtKeysGiveTheCodesOfTheKeyTable)
{
    struct Case {
        int QtKey;
        bool Keypad;
        uint16_t Code;
    };
    // clang-format off
    const Case cases[] = {
        {Qt::Key_Backspace, false, 0x08}, {Qt::Key_Return, false, 0x0D}, {Qt::Key_Enter, true, 0x0D},
        {Qt::Key_End, false, 0x23},       {Qt::Key_Home, false, 0x24},   {Qt::Key_Left, false, 0x25},
        {Qt::Key_Up, false, 0x26},        {Qt::Key_Right, false, 0x27},  {Qt::Key_Down, false, 0x28},
        {Qt::Key_Insert, false, 0x2D},    {Qt::Key_Delete, false, 0x2E}, {Qt::Key_Escape, false, 0x1B},
        {Qt::Key_F1, false, 0x70},        {Qt::Key_F3, false, 0x72},     {Qt::Key_F5, false, 0x74},
        {Qt::Key_F6, false, 0x75},        {Qt::Key_F7, false, 0x76},     {Qt::Key_F8, false, 0x77},
        {Qt::Key_Equal, false, 0xBB},     {Qt::Key_Plus, false, 0xBB},   {Qt::Key_Minus, false, 0xBD},
        {Qt::Key_Underscore, false, 0xBD}, {Qt::Key_A, false, 0x41},     {Qt::Key_Z, false, 0x5A},
        {Qt::Key_4, false, 0x34},         {Qt::Key_Exclam, false, 0x31}, {Qt::Key_Shift, false, 0x10},
        {Qt::Key_Control, false, 0x11},   {Qt::Key_Plus, true, 0x6B},    {Qt::Key_Minus, true, 0x6D},
        {Qt::Key_4, true, 0x64},          {0x0424 /* Ф */, false, 0x00}, {Qt::Key_VolumeUp, false, 0x00},
    };
    // clang-format on
    for (const Case& c : cases)
        EXPECT_EQ(VirtualKeyFromQt(c.QtKey, c.Keypad), c.Code) << "Qt key 0x" << std::hex << c.QtKey;
}

// Scan codes here are X11 key codes, which name a place on the keyboard, so the letter is the
// Latin one whatever layout is active. A place without a letter gives 0.
TEST(VirtualKeys, LetterPlacesFollowThePhysicalKey)
{
    EXPECT_EQ(LetterKeyFromScanCode(57), 0x4E); // N
    EXPECT_EQ(LetterKeyFromScanCode(33), 0x50); // P
    EXPECT_EQ(LetterKeyFromScanCode(28), 0x54); // T
    EXPECT_EQ(LetterKeyFromScanCode(38), 0x41); // A
    EXPECT_EQ(LetterKeyFromScanCode(52), 0x5A); // Z
    EXPECT_EQ(LetterKeyFromScanCode(10), 0x00); // the digit 1
    EXPECT_EQ(LetterKeyFromScanCode(0), 0x00);
}

// The letters from U+0410 to U+044F lie in one run from 0xC0 to 0xFF, so U+0430 is 0xC0 + 0x20 =
// 0xE0; the two forms of Yo lie outside it. A character without a byte gives -1, which no byte can
// be.
TEST(CodePage1251, CyrillicAndAsciiMapToTheirBytes)
{
    // clang-format off
    const std::pair<char16_t, int> cases[] = {
        {u'A', 0x41},    {u'~', 0x7E},    {0x7F, 0x7F},    {0x0410, 0xC0}, // А
        {0x042F, 0xDF}, /* Я */          {0x0430, 0xE0}, /* а */           {0x044F, 0xFF}, // я
        {0x0401, 0xA8}, /* Ё */          {0x0451, 0xB8}, /* ё */           {0x20AC, 0x88}, // €
        {0x2116, 0xB9}, /* № */          {0x00A0, 0xA0},  {0x263A, -1},    {0x00E9, -1},   // é
    };
    // clang-format on
    for (const auto& [unicode, byte] : cases)
        EXPECT_EQ(UnicodeToCp1251(unicode), byte) << "U+" << std::hex << int(unicode);
}

namespace {

// Records the handler calls as text: "down 41", "down 41 ctrl", "char 61", "up 41".
struct Recorder {
    std::vector<std::string> Calls;
    TKeyStrokes Strokes;

    // The handlers hold the address of this Recorder, so it must not be copied or moved: a copy's
    // strokes would be recorded here.
    Recorder()
    {
        Strokes.OnKeyDown = [this](uint16_t key, bool ctrl) { Calls.push_back("down " + Hex(key) + (ctrl ? " ctrl" : "")); };
        Strokes.OnKeyPress = [this](uint8_t c) { Calls.push_back("char " + Hex(c)); };
        Strokes.OnKeyUp = [this](uint16_t key) { Calls.push_back("up " + Hex(key)); };
    }

    static std::string Hex(unsigned value)
    {
        char text[8];
        std::snprintf(text, sizeof text, "%02X", value);
        return text;
    }
};

// A scan code of 0 stands for no known physical key. AutoRepeat keeps its default, so Repeated has
// to set it.
KeyEventInput Key(int qtKey, const QString& text, uint32_t scanCode = 0, bool ctrl = false)
{
    KeyEventInput input;
    input.QtKey = qtKey;
    input.Text = text;
    input.ScanCode = scanCode;
    input.Ctrl = ctrl;
    return input;
}

// Works on its own copy, so the same event can be sent later without the flag as the real release.
KeyEventInput Repeated(KeyEventInput input)
{
    input.AutoRepeat = true;
    return input;
}

using Calls = std::vector<std::string>;

} // namespace

// A letter's place stands in for a Qt key without a code: scan code 38 gives 41 under a Cyrillic
// layout, while Yo at 49 stays 00 yet still types A8. With Ctrl a letter's character is its key
// code less 0x40, whatever the text says, so T gives 54 - 40 = 14 in hex; Ctrl with = gives none.
// The Ctrl mark goes with the down call only.
TEST(KeyStrokes, OneKeystrokeGivesDownCharacterUp)
{
    struct Case {
        const char* Name;
        KeyEventInput Input;
        Calls Expected;
    };
    // clang-format off
    const Case cases[] = {
        {"letter", Key(Qt::Key_A, "a", 38), {"down 41", "char 61", "up 41"}},
        {"shifted digit", Key(Qt::Key_Exclam, "!", 10), {"down 31", "char 21", "up 31"}},
        {"Cyrillic letter", Key(0x0424, QString(QChar(0x0444)), 38), {"down 41", "char F4", "up 41"}},
        {"Cyrillic capital Yo", Key(0x0401, QString(QChar(0x0401)), 49), {"down 00", "char A8", "up 00"}},
        {"Enter", Key(Qt::Key_Return, "\r", 36), {"down 0D", "char 0D", "up 0D"}},
        {"Esc without text", Key(Qt::Key_Escape, "", 9), {"down 1B", "char 1B", "up 1B"}},
        {"Delete's 0x7F is no character", Key(Qt::Key_Delete, "\x7f", 119), {"down 2E", "up 2E"}},
        {"F3", Key(Qt::Key_F3, "", 69), {"down 72", "up 72"}},
        {"Ctrl+N", Key(Qt::Key_N, "\x0e", 57, true), {"down 4E ctrl", "char 0E", "up 4E"}},
        {"Ctrl+P without text", Key(Qt::Key_P, "", 33, true), {"down 50 ctrl", "char 10", "up 50"}},
        {"Ctrl+T under a Cyrillic layout", Key(0x0415 /* Е */, QString(QChar(0x0435)), 28, true),
         {"down 54 ctrl", "char 14", "up 54"}},
        {"Ctrl+N under a Cyrillic layout", Key(0x0422 /* Т */, QString(QChar(0x0442)), 57, true),
         {"down 4E ctrl", "char 0E", "up 4E"}},
        {"Ctrl+= gives no character", Key(Qt::Key_Equal, "=", 21, true), {"down BB ctrl", "up BB"}},
        {"a character outside the code page", Key(0x263A, QString(QChar(0x263A)), 0), {"down 00", "up 00"}},
    };
    // clang-format on
    for (const Case& c : cases) {
        // New for each case, so that no held key or call carries over from the one before.
        Recorder r;
        r.Strokes.Press(c.Input);
        r.Strokes.Release(c.Input);
        EXPECT_EQ(r.Calls, c.Expected) << c.Name;
    }
}

TEST(KeyStrokes, AutoRepeatRepeatsKeyDownOnlyAndNeverReleases)
{
    Recorder r;
    const KeyEventInput one = Key(Qt::Key_1, "1", 10);
    r.Strokes.Press(one);
    // X11 sends each repeat as a release and a press, both flagged as auto-repeat.
    r.Strokes.Release(Repeated(one));
    r.Strokes.Press(Repeated(one));
    r.Strokes.Release(Repeated(one));
    r.Strokes.Press(Repeated(one));
    r.Strokes.Release(one);
    // Two repeats add two downs without a character; the single up comes from the last release,
    // the only one without the flag.
    EXPECT_EQ(r.Calls, (Calls{"down 31", "char 31", "down 31", "down 31", "up 31"}));
}

TEST(KeyStrokes, ReleaseNamesTheKeyItsPhysicalKeyPressed)
{
    Recorder r;
    // Shift+'=' presses as Plus; its release may come as another Qt key of the same place.
    r.Strokes.Press(Key(Qt::Key_Plus, "+", 21));
    // Key_unknown says nothing about the key, so BB can only come from what was kept for scan code
    // 21 at the press.
    r.Strokes.Release(Key(Qt::Key_unknown, "", 21));
    // Without a scan code the release's own key counts.
    r.Strokes.Press(Key(Qt::Key_Minus, "-", 0));
    // With 0 nothing ties the release to the press, so Left gives up 25 although the press was BD.
    r.Strokes.Release(Key(Qt::Key_Left, "", 0));
    EXPECT_EQ(r.Calls, (Calls{"down BB", "char 2B", "up BB", "down BD", "char 2D", "up 25"}));
}

TEST(KeyStrokes, ForgottenKeysReleaseAsWhatTheyNowSay)
{
    Recorder r;
    r.Strokes.Press(Key(Qt::Key_Plus, "+", 21));
    r.Strokes.ForgetHeldKeys(); // the window lost the keyboard while '+' was held
    // The scan code is the one pressed as BB, but that memory is gone, so Minus itself decides and
    // gives BD. Forgetting sends no up call of its own.
    r.Strokes.Release(Key(Qt::Key_Minus, "", 21));
    EXPECT_EQ(r.Calls, (Calls{"down BB", "char 2B", "up BD"}));
}
