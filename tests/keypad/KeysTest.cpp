#include "core/Def.h"
#include "core/Keyboard.h"
#include "keypad/KeyAreas.h"
#include "keypad/KeyLatch.h"
#include "keypad/Keys.h"

#include <gtest/gtest.h>

namespace {

using Keys::MouseAction;

// A key handler with the latch's minimum hold passed before it, as for a person's keys: what each
// action does to the keys, not how short it may be (KeyLatchTest below).
template <typename Handler, typename... A> auto Later(Handler handler, A... a)
{
    KeyLatch::Advance(KeyLatch::MinHoldUnits);
    return handler(a...);
}

class KeysTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ClearMachine();
        KeyLatch::Clear();
    }

    static void Centre(int32_t key, int32_t& x, int32_t& y)
    {
        const KeyRectangle r = KeyRectangleOf(key);
        x = r.X + r.Width / 2;
        y = r.Y + r.Height / 2;
    }
};

TEST_F(KeysTest, HitTestAtTheEdgesOfTheGroups)
{
    struct Case {
        int32_t X, Y, Key;
    };
    // clang-format off
    const Case cases[] = {
        {53, 335, 1},   {92, 354, 1},    {93, 335, NoFaceKey}, {53, 355, NoFaceKey}, {52, 335, NoFaceKey},
        {116, 335, 2},  {305, 389, 10},  {53, 442, 11},        {53, 480, NoFaceKey},
        {117, 436, 12}, {306, 465, 15},  {369, 440, NoFaceKey}, // group 3's fifth column has no key
        {53, 490, 16},  {305, 649, 35},  {419, 153, 36},        {478, 210, NoFaceKey}, {675, 601, 75},
        {474, 67, 76},  {548, 116, 76},  {601, 67, 77},         {675, 116, 77},        {549, 67, NoFaceKey},
        {-5, -5, NoFaceKey},
    };
    // clang-format on
    for (const Case& c : cases)
        EXPECT_EQ(FindKeyAt(c.X, c.Y), c.Key) << "at (" << c.X << ", " << c.Y << ")";
}

TEST_F(KeysTest, EveryFaceKeyIsFoundInsideItsOwnRectangle)
{
    for (int32_t key = 1; key <= FaceKeyCount; ++key) {
        const KeyRectangle r = KeyRectangleOf(key);
        EXPECT_EQ(FindKeyAt(r.X, r.Y), key);
        EXPECT_EQ(FindKeyAt(r.X + r.Width - 1, r.Y + r.Height - 1), key);
        EXPECT_NE(FindKeyAt(r.X + r.Width, r.Y), key);
        EXPECT_NE(FindKeyAt(r.X, r.Y + r.Height), key);
    }
}

TEST_F(KeysTest, MousePressHoldsTheKeyUntilReleaseOrLeavingIt)
{
    int32_t x, y;
    Centre(5, x, y);
    EXPECT_EQ(Later(Keys::FormMouseDown, x, y, true), MouseAction::None);
    EXPECT_EQ(KeyIndex1, 5);
    Later(Keys::FormMouseMove, x + 1, y);
    EXPECT_EQ(KeyIndex1, 5);
    const KeyRectangle r = KeyRectangleOf(5);
    Later(Keys::FormMouseMove, r.X + r.Width, y); // the right edge is outside
    EXPECT_EQ(KeyIndex1, 0);
    Later(Keys::FormMouseMove, x, y); // coming back does not press again
    EXPECT_EQ(KeyIndex1, 0);
    EXPECT_EQ(Later(Keys::FormMouseUp, true), MouseAction::None);

    Later(Keys::FormMouseDown, x, y, false); // only the left button presses
    EXPECT_EQ(KeyIndex1, 0);
}

TEST_F(KeysTest, HaltAndCloseKeysActOnlyWhenReleasedOverThem)
{
    int32_t x, y;
    Centre(HaltKey, x, y);
    Later(Keys::FormMouseDown, x, y, true);
    Later(Keys::FormMouseMove, 0, 0);
    EXPECT_EQ(Later(Keys::FormMouseUp, true), MouseAction::None);
    EXPECT_FALSE(HaltRequest);
    Later(Keys::FormMouseDown, x, y, true);
    EXPECT_EQ(Later(Keys::FormMouseUp, true), MouseAction::None);
    EXPECT_TRUE(HaltRequest);
    EXPECT_EQ(KeyIndex1, 0);

    Centre(CloseKey, x, y);
    Later(Keys::FormMouseDown, x, y, true);
    Later(Keys::FormMouseMove, x, 0);
    EXPECT_EQ(Later(Keys::FormMouseUp, true), MouseAction::None);
    Later(Keys::FormMouseDown, x, y, true);
    EXPECT_EQ(Later(Keys::FormMouseUp, false), MouseAction::None); // another button's release
    EXPECT_EQ(KeyIndex1, CloseKey);
    EXPECT_EQ(Later(Keys::FormMouseUp, true), MouseAction::CloseWindow);
    EXPECT_EQ(KeyIndex1, 0);
}

TEST_F(KeysTest, PressOnNoKeyDragsTheWindowAndLetsTheKeyGo)
{
    KeyIndex1 = 3;
    EXPECT_EQ(Later(Keys::FormMouseDown, 369, 440, true), MouseAction::StartWindowDrag);
    EXPECT_EQ(KeyIndex1, 0);
    EXPECT_EQ(Later(Keys::FormMouseDown, 10, 10, false), MouseAction::None);
    EXPECT_EQ(Later(Keys::FormMouseUp, true), MouseAction::None);
}

TEST_F(KeysTest, VirtualKeysWithAndWithoutCtrl)
{
    struct Case {
        uint16_t VirtualKey;
        int32_t Plain, WithCtrl; // -1: the held key stays
    };
    // clang-format off
    const Case cases[] = {
        {0x08, 39, 39}, {0x0D, 75, 25}, {0x23, 40, 40}, {0x24, 36, 36}, {0x25, 4, 9},   {0x26, -1, 3},
        {0x27, 5, 10},  {0x28, -1, 8},  {0x2D, 38, 38}, {0x2E, 13, 20}, {0x74, 81, 81}, {0x75, 80, 80},
        {0x76, 79, 79}, {0x77, 78, 78}, {0xBB, -1, 35}, {0xBD, -1, 30}, {0x41, -1, -1}, {0x70, -1, -1},
    };
    // clang-format on
    for (const Case& c : cases)
        for (bool ctrl : {false, true}) {
            KeyIndex2 = 60;
            EXPECT_EQ(Later(Keys::FormKeyDown, c.VirtualKey, ctrl), Keys::KeyAction::None);
            const int32_t expected = ctrl ? c.WithCtrl : c.Plain;
            EXPECT_EQ(KeyIndex2, expected < 0 ? 60 : expected) << "key " << c.VirtualKey << " ctrl " << ctrl;
        }
    KeyIndex2 = 60;
    EXPECT_EQ(Later(Keys::FormKeyDown, 0x72, false), Keys::KeyAction::ShowDebugWindow);
    EXPECT_EQ(Later(Keys::FormKeyDown, 0x72, true), Keys::KeyAction::ShowDebugWindow);
    EXPECT_EQ(KeyIndex2, 60);
}

TEST_F(KeysTest, TypedCharactersAndTheShiftByte)
{
    uint8_t& shiftByte = Memory[ShiftByteAddress];
    shiftByte = 0x80; // the firmware's other bits are never cleared
    Later(Keys::FormKeyPress, '1');
    EXPECT_EQ(KeyIndex2, 26);
    EXPECT_EQ(shiftByte, 0x80);
    Later(Keys::FormKeyPress, '!');
    EXPECT_EQ(KeyIndex2, 48);
    EXPECT_EQ(shiftByte, 0x81);
    Later(Keys::FormKeyPress, '1'); // and the bit is never cleared either
    EXPECT_EQ(shiftByte, 0x81);

    for (uint8_t c : {uint8_t('#'), uint8_t('&')}) {
        KeyIndex2 = 26;
        Later(Keys::FormKeyPress, c);
        EXPECT_EQ(KeyIndex2, 0) << c;
    }
    // Latin letters, the at sign and DEL press nothing and leave a held key.
    for (uint8_t c : {uint8_t('A'), uint8_t('z'), uint8_t('@'), uint8_t(0x7F), uint8_t(0x0D)}) {
        KeyIndex2 = 26;
        Later(Keys::FormKeyPress, c);
        EXPECT_EQ(KeyIndex2, 26) << int(c);
    }
    const struct {
        uint8_t Char;
        int32_t Key;
    } controls[] = {{0x0E, 2}, {0x10, 1}, {0x14, 6}, {0x1B, 12}, {' ', 73}, {'?', 56}, {'^', 30}};
    for (const auto& c : controls) {
        Later(Keys::FormKeyPress, c.Char);
        EXPECT_EQ(KeyIndex2, c.Key) << int(c.Char);
    }
    EXPECT_EQ(shiftByte, 0x81);
}

TEST_F(KeysTest, CyrillicLettersInBothCases)
{
    // clang-format off
    const struct {
        uint8_t Char;
        int32_t Key;
        uint8_t Shift;
    } cases[] = {
        {0xC0, 41, 0}, {0xE0, 41, 0}, {0xC5, 46, 0}, {0xC6, 48, 0}, {0xE6, 48, 0}, {0xD9, 67, 0},
        {0xDB, 68, 0}, {0xFF, 72, 0}, {0xA8, 47, 0}, {0xB8, 47, 0}, {0xDA, 57, 1}, {0xFA, 57, 1},
    };
    // clang-format on
    for (const auto& c : cases) {
        Memory[ShiftByteAddress] = 0;
        Later(Keys::FormKeyPress, c.Char);
        EXPECT_EQ(KeyIndex2, c.Key) << std::hex << int(c.Char);
        EXPECT_EQ(Memory[ShiftByteAddress], c.Shift) << std::hex << int(c.Char);
    }
}

TEST_F(KeysTest, BothSourcesHeldTogetherAndLetGo)
{
    int32_t x, y;
    Centre(5, x, y);
    Later(Keys::FormMouseDown, x, y, true);
    Later(Keys::FormKeyDown, 0x27, true); // Ctrl+Right: key 10
    Later(Keys::FormKeyPress, '4');       // the later one wins: key 21
    EXPECT_EQ(ReadKeyboardPort().Word(), KeyTable[5] | KeyTable[21]);
    Later(Keys::FormKeyUp);
    EXPECT_EQ(KeyIndex2, 0);
    EXPECT_EQ(KeyIndex1, 5);
    Later(Keys::FormKeyPress, '4');
    Later(Keys::FormDeactivate);
    EXPECT_EQ(KeyIndex1, 0);
    EXPECT_EQ(KeyIndex2, 0);
}

} // namespace

namespace {

TEST(KeyOfCharacter, NamesTheKeyEveryCharacterPresses)
{
    for (int c = 0; c < 256; ++c) {
        ClearMachine();
        KeyLatch::Clear();
        Later(Keys::FormKeyPress, uint8_t(c));
        EXPECT_EQ(KeyIndex2, Keys::KeyOfCharacter(uint8_t(c))) << "character " << c;
    }
    EXPECT_EQ(Keys::KeyOfCharacter('#'), 0);
    EXPECT_EQ(Keys::KeyOfCharacter('q'), 0);
    EXPECT_EQ(Keys::KeyOfCharacter(0xDF), 72); // Я
}

} // namespace

namespace {

// The keys the firmware sees, slice by slice of 1,000 units, while the latch plays what came.
std::vector<int32_t> Seen(int slices, KeyLatch::Source source = KeyLatch::Keyboard)
{
    std::vector<int32_t> seen;
    for (int i = 0; i < slices; ++i) {
        seen.push_back(source == KeyLatch::Mouse ? KeyIndex1 : KeyIndex2);
        KeyLatch::Advance(1000);
    }
    return seen;
}

class KeyLatchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ClearMachine();
        KeyLatch::Clear();
        ASSERT_EQ(KeyLatch::MinHoldUnits, 4000); // the slices below are written for it
    }
    void TearDown() override { KeyLatch::Clear(); }
};

TEST_F(KeyLatchTest, ShortPressesAreHeldAndLetGoInTurnWithTheirShiftBits)
{
    Keys::FormKeyPress('1');
    Keys::FormKeyUp();
    Keys::FormKeyPress('!'); // the key of Zhe with the shift bit
    Keys::FormKeyUp();
    Keys::FormKeyPress('1');
    Keys::FormKeyUp();
    EXPECT_EQ(KeyLatch::Held(KeyLatch::Keyboard), 0);
    EXPECT_EQ(Memory[ShiftByteAddress], 0); // not before its key goes down
    const std::vector<int32_t> expected = {26, 26, 26, 26, 0, 0, 0, 0, 48, 48, 48, 48, 0, 0, 0, 0, 26, 26, 26, 26, 0, 0, 0, 0};
    EXPECT_EQ(Seen(24), expected);
    EXPECT_EQ(Memory[ShiftByteAddress], 1);
    EXPECT_FALSE(KeyLatch::Waiting(KeyLatch::Keyboard));
}

TEST_F(KeyLatchTest, ATapOfTheMouseAndAKeyTakingOverFromAnother)
{
    int32_t x, y;
    const KeyRectangle r = KeyRectangleOf(16);
    x = r.X + 2;
    y = r.Y + 2;
    Keys::FormMouseDown(x, y, true);
    Keys::FormMouseUp(true);
    EXPECT_EQ(Seen(5, KeyLatch::Mouse), (std::vector<int32_t>{16, 16, 16, 16, 0}));
    // The keyboard: a second key down while the first is held takes over once the first has had
    // its minimum, and the key held longer goes up with the user's.
    Keys::FormKeyPress('1');
    Keys::FormKeyPress('2');
    EXPECT_EQ(Seen(9), (std::vector<int32_t>{26, 26, 26, 26, 27, 27, 27, 27, 27}));
    Keys::FormKeyUp();
    EXPECT_EQ(KeyIndex2, 0);
    // A reset or a loaded state clears the latch: nothing waiting survives it.
    Keys::FormKeyPress('3');
    Keys::FormKeyUp();
    Keys::FormKeyPress('4');
    KeyLatch::Clear();
    EXPECT_EQ(Seen(10), std::vector<int32_t>(10, 0));
}

} // namespace
