// The web page's glue, run natively: the page's timers, its keyboard mapping, the device's start,
// stop and mouse handling, and the LCD and watch pictures it hands the page, which must be the
// window's pixels exactly.
#include "MemoryWords.h"
#include "core/Def.h"
#include "core/Keyboard.h"
#include "frontpanel/Lcd.h"
#include "frontpanel/PictureFiles.h"
#include "frontpanel/Watch.h"
#include "keypad/KeyAreas.h"
#include "keypad/KeyLatch.h"
#include "keypad/Keys.h"
#include "web/IntervalTimer.h"
#include "web/PageDevice.h"
#include "web/PageKeys.h"

#include <QDir>
#include <QImage>
#include <cstdlib>
#include <gtest/gtest.h>
#include <random>
#include <vector>

namespace {

// One timer runs through the whole table, so each row depends on the rows before it and their
// order can't be changed.
TEST(IntervalTimer, CountsTheTicksDueAndDropsThoseBeyondTheLimit)
{
    IntervalTimer timer(10);
    timer.Start(0);
    struct Step {
        double Now;
        int Limit, Due;
    };
    // At 1000 the ticks from 40 to 1000 are due, 97 of them, and the limit lets ten through. At
    // 1100 nine are due, 1020 to 1100, and one gets through. In both cases the next tick keeps to
    // the ten-unit grid, so 1105 gives none and 1110 gives one.
    const Step steps[] = {
        {5, 10, 0},     // before the first tick
        {10, 10, 1},    // the first tick, one interval after the start
        {35, 10, 2},    // 20 and 30
        {39, 10, 0},    // 40 not yet
        {1000, 10, 10}, // a long gap: ten ticks, the rest dropped, the next at 1010
        {1009, 10, 0},
        {1010, 10, 1},
        {1100, 1, 1}, // a timer that drops every late tick
        {1105, 1, 0},
        {1110, 1, 1},
    };
    for (const Step& s : steps)
        EXPECT_EQ(timer.Due(s.Now, s.Limit), s.Due) << "at " << s.Now;
}

// One key-down event of the browser with the state it must leave. A Key of 0 means that no key is
// pressed.
struct KeyCase {
    const char* What;
    uint16_t KeyCode;
    // 0 for a key that types no character, such as Enter or an arrow. Such a key is found by its
    // KeyCode.
    uint32_t Character;
    bool Ctrl, Alt, Repeat;
    int32_t Key;   // KeyIndex2 afterwards
    uint8_t Shift; // bit 0 of the shift byte afterwards
    bool Taken;    // the page keeps the browser from acting on the key
};

TEST(PageKeys, BrowserKeyEventsPressTheWindowsKeys)
{
    // The typed character decides before the key code: 0x31 presses key 26 for '1' but key 48 with
    // the shift bit for '!'. With Ctrl the key code decides, so 0x4E gives key 2 whether the
    // layout types 'n' or a Cyrillic letter. Zhe and '!' share key 48 and differ only in the shift
    // bit.
    const KeyCase cases[] = {
        {"1", 0x31, '1', false, false, false, 26, 0, true},
        {"! (Shift+1)", 0x31, '!', false, false, false, 48, 1, true},
        {"space", 0x20, ' ', false, false, false, 73, 0, true},
        {"Cyrillic Zhe", 0xBA, 0x0416, false, false, false, 48, 0, true},
        {"small yo", 0xC0, 0x0451, false, false, false, 47, 0, true},
        {"hard sign", 0xDD, 0x044A, false, false, false, 57, 1, true},
        {"Enter", 0x0D, 0, false, false, false, 75, 0, true},
        {"Ctrl+Enter", 0x0D, 0, true, false, false, 25, 0, true},
        {"Escape", 0x1B, 0, false, false, false, 12, 0, true},
        {"Ctrl+N", 0x4E, 'n', true, false, false, 2, 0, true},
        {"Ctrl+P", 0x50, 'p', true, false, false, 1, 0, true},
        {"Ctrl+T", 0x54, 't', true, false, false, 6, 0, true},
        {"Ctrl+N with a Cyrillic layout", 0x4E, 0x0442, true, false, false, 2, 0, true},
        {"F5", 0x74, 0, false, false, false, 81, 0, true},
        {"F8", 0x77, 0, false, false, false, 78, 0, true},
        {"Left", 0x25, 0, false, false, false, 4, 0, true},
        {"Ctrl+Up", 0x26, 0, true, false, false, 3, 0, true},
        {"=", 0xBB, '=', false, false, false, 33, 0, true},
        {"Ctrl+= as most browsers number it", 0xBB, '=', true, false, false, 35, 0, true},
        {"Ctrl+= as one browser numbers it", 61, '=', true, false, false, 35, 0, true},
        {"Ctrl+- as one browser numbers it", 173, '-', true, false, false, 30, 0, true},
        {"Latin letter", 0x41, 'a', false, false, false, 0, 0, false},
        {"#", 0x33, '#', false, false, false, 0, 0, false},
        {"Ctrl+R stays the browser's", 0x52, 'r', true, false, false, 0, 0, false},
        {"Alt+1 types nothing", 0x31, '1', false, true, false, 0, 0, false},
        {"F3: no debug window in the page", 0x72, 0, false, false, false, 0, 0, false},
        {"a repeat gives no character", 0x31, '1', false, false, true, 0, 0, false},
        {"Delete's own character is none", 0x2E, 0x7F, false, false, false, 13, 0, true},
        {"a character outside the code page", 0x45, 0x20AC + 1, false, false, false, 0, 0, false},
    };
    for (const KeyCase& c : cases) {
        ClearMachine();
        KeyLatch::Clear();
        // The third value, the key's place, is 0 for unknown. The last argument leaves the typing
        // of Russian letters by Latin keys switched off, which is why 'a' is not taken here.
        EXPECT_EQ(PageKeys::KeyDown({c.KeyCode, c.Character, 0, c.Ctrl, c.Alt, c.Repeat}, false), c.Taken) << c.What;
        EXPECT_EQ(KeyIndex2, c.Key) << c.What;
        EXPECT_EQ(Memory[ShiftByteAddress] & 1, c.Shift) << c.What;
        // The time has to pass before KeyUp, so that the release takes effect at once. A shorter
        // press can stay latched, as the mouse tap further down does.
        KeyLatch::Advance(KeyLatch::MinHoldUnits); // held as long as the latch's minimum
        PageKeys::KeyUp();
        EXPECT_EQ(KeyIndex2, 0) << c.What;
    }
}

// With the last argument of KeyDown set, a Latin letter presses the key of the Russian letter at
// the same place of the keyboard. Signs and digits that the calculator needs keep their own keys.
TEST(PageKeys, LatinLettersTypeTheRussianLetterAtTheirPlace)
{
    struct LatinCase {
        const char* What;
        // Given as key code, typed character and place. The place is the character that the
        // physical key has on a US layout, or 0 when it is not known.
        PageKeys::KeyEvent Event;
        int32_t Key;
        uint8_t Shift;
    };
    // The place goes before the character: 'z' typed where a US keyboard has 'y' gives key 55.
    // With place 0 the 'f' itself is looked up and gives 41. The Cyrillic 0x0436 is no Latin
    // letter, so its place ';' is ignored and it presses 48, the key of Zhe.
    const LatinCase cases[] = {
        {"q at its place: short I", {0x51, 'q', 'q'}, 51, 0},
        {"Shift+Q: the same letter", {0x51, 'Q', 'q'}, 51, 0},
        {"; keeps its key, which a calculation needs", {0xBA, ';', ';'}, 53, 1},
        {": (Shift+;) keeps its key too", {0xBA, ':', ';'}, 43, 1},
        {". stays the decimal point", {0xBE, '.', '.'}, 32, 0},
        {"[ : Kha", {0xDB, '[', '['}, 63, 0},
        {"` : Yo", {0xC0, '`', '`'}, 47, 0},
        {"z typed at the place of US y (German layout): En", {0x5A, 'z', 'y'}, 55, 0},
        {"a place not known: by the character", {0x46, 'f', 0}, 41, 0},
        {"digits stay digits", {0x31, '1', 0}, 26, 0},
        {"! stays !", {0x31, '!', 0}, 48, 1},
        {"a Cyrillic layout's letter stays itself", {0xBA, 0x0436, ';'}, 48, 0},
        {"Ctrl+N stays key 2", {.KeyCode = 0x4E, .Character = 'n', .Place = 'n', .Ctrl = true}, 2, 0},
    };
    for (const LatinCase& c : cases) {
        ClearMachine();
        KeyLatch::Clear();
        EXPECT_TRUE(PageKeys::KeyDown(c.Event, true)) << c.What;
        EXPECT_EQ(KeyIndex2, c.Key) << c.What;
        EXPECT_EQ(Memory[ShiftByteAddress] & 1, c.Shift) << c.What;
        // No time passes for the latch here, so the release is not checked. The Clear at the start
        // of the next round removes whatever is still held.
        PageKeys::KeyUp();
    }
    // Off, a Latin letter presses nothing.
    ClearMachine();
    KeyLatch::Clear();
    // The same event as the first row of the table, which presses key 51 when the setting is on.
    EXPECT_FALSE(PageKeys::KeyDown({0x51, 'q', 'q'}, false));
    EXPECT_EQ(KeyIndex2, 0);
}

// The table of browser keys has the same repeat event with no key held, and there it is left to
// the browser. Here key 26 is already down, so the repeat is taken and the key stays pressed.
TEST(PageKeys, AHeldKeyRepeatsAndStaysTheBrowsersToNoOtherUse)
{
    ClearMachine();
    KeyLatch::Clear();
    PageKeys::KeyDown({0x31, '1'}, false);
    EXPECT_TRUE(PageKeys::KeyDown({.KeyCode = 0x31, .Character = '1', .Repeat = true}, false));
    EXPECT_EQ(KeyIndex2, 26);
}

// A firmware that counts at 0x2000 for as long as it runs.
std::vector<uint8_t> CountingRom()
{
    std::vector<uint8_t> rom(0x300, 0);
    // Words are stored low byte first, so 0x0200 at address 0 becomes the bytes 00 02.
    auto put = [&rom](uint16_t at, uint16_t word) {
        rom[at] = uint8_t(word);
        rom[at + 1] = uint8_t(word >> 8);
    };
    put(0x0000, 0x0200); // reset: PC
    put(0x0002, 0x0000); //        PSW
    put(0x0200, 0x0A9F); // inc @#2000
    put(0x0202, 0x2000);
    // The low byte 0xFD is -3 words, counted from the address after the branch: 0x0206 - 6 =
    // 0x0200, back to the inc.
    put(0x0204, 0x01FD); // br 0200
    return rom;
}

// The memory, registers and key latch are global and outlive a test, so they are cleared before
// each one. The device and the ROM image are new for each test.
class Page : public ::testing::Test {
protected:
    void SetUp() override
    {
        ClearMachine();
        KeyLatch::Clear();
    }
    PageDevice device;
    const std::vector<uint8_t> rom = CountingRom();
};

TEST_F(Page, StartIsAProgramStartWithTheImagesLoaded)
{
    // Leftovers in memory and in a register, which Start has to clear away.
    PutWord(0x3000, 0x1234);
    R3.SetWord(7);
    const std::vector<uint8_t> ram(3000, 0xAB); // from a device with more RAM: read up to RamSize
    device.Start(rom, ram, 0);
    EXPECT_TRUE(device.Running());
    EXPECT_EQ(WordAt(0x3000), 0x0000);
    EXPECT_EQ(R3.Word(), 0);
    EXPECT_EQ(PC.Word(), 0x0200);
    EXPECT_EQ(Memory[0x2001], 0xAB);
    // The last byte of RAM is filled and the one after it is not, so the longer image was cut at
    // RamSize.
    EXPECT_EQ(Memory[RomEnd + RamSize - 1], 0xAB);
    EXPECT_EQ(Memory[RomEnd + RamSize], 0x00);
    EXPECT_EQ(device.RamImage().size(), RamSize);
    // The RAM image is a view into Memory and not a copy, so what it shows changes as the device
    // runs.
    EXPECT_EQ(device.RamImage().data(), Memory + RomEnd);

    const std::vector<uint8_t> hugeRom(0x3000, 0x77);
    // The RAM image is empty this time. A zero at RomEnd therefore shows two things: the ROM image
    // was cut there, and the 0xAB of the first start is gone.
    device.Start(hugeRom, {}, 0);
    EXPECT_EQ(Memory[RomEnd - 1], 0x77);
    EXPECT_EQ(Memory[RomEnd], 0x00) << "a ROM image never reaches the RAM";
}

TEST_F(Page, RunsSlicesAtTheDevicesRateNothingWhileStoppedNoBurstAfterAPause)
{
    device.Start(rom, {}, 0);
    device.Frame(5);
    EXPECT_EQ(WordAt(0x2000), 0) << "the first run slice is due 10 ms after the start";
    device.Frame(10);
    const uint16_t oneSlice = WordAt(0x2000);
    EXPECT_GT(oneSlice, 0);
    device.Frame(20);
    const uint16_t twoSlices = WordAt(0x2000);
    EXPECT_GT(twoSlices, oneSlice);

    // Hidden for a minute: the page resumes from now and owes nothing.
    device.Resume(60000);
    // Resume counts the interval anew from 60000, so the next slice is due at 60010 and this frame
    // runs nothing.
    device.Frame(60005);
    EXPECT_EQ(WordAt(0x2000), twoSlices);
    device.Frame(60010);
    // One slice: CpuSpeed time units, two steps of 8 units (the slow clock) a count.
    EXPECT_NEAR(WordAt(0x2000) - twoSlices, CpuSpeed / 16.0, 1.0);

    device.Stop();
    EXPECT_FALSE(device.Running());
    const uint16_t stopped = WordAt(0x2000);
    // Many intervals have passed by 70000, yet a stopped device runs none of them and Frame
    // returns 0.
    EXPECT_EQ(device.Frame(70000), 0u);
    EXPECT_EQ(WordAt(0x2000), stopped);
}

TEST_F(Page, APressRunsASliceAtOnceAndATapIsHeldForTheFirmware)
{
    device.Start(rom, {}, 0);
    const KeyRectangle key = KeyRectangleOf(26);
    device.MouseDown(key.X + 1, key.Y + 1);
    // Frame has not been called yet, so any count must come from the slice that MouseDown ran.
    const uint16_t afterPress = WordAt(0x2000);
    EXPECT_GT(afterPress, 0) << "a slice ran at the press";
    EXPECT_FALSE(device.MouseUp(key.X + 1, key.Y + 1));
    EXPECT_EQ(KeyIndex1, 26) << "a tap stays down for the firmware";
    device.Frame(10); // the slice due at 10 ran ahead at the press
    EXPECT_EQ(WordAt(0x2000), afterPress);
    // The slices due at 20, 30 and 40 give the latch the time it needs to let the tap go.
    device.Frame(40);
    EXPECT_EQ(KeyIndex1, 0);
}

// MouseUp returns true only for a press and release that are both on Off. A release beside it, or
// one on Halt, returns false.
TEST_F(Page, OffActsOnlyWhenReleasedOnItselfAndHaltAsksForHalt)
{
    device.Start(rom, {}, 0);
    const KeyRectangle off = KeyRectangleOf(CloseKey);
    const KeyRectangle halt = KeyRectangleOf(HaltKey);

    device.MouseDown(off.X + 1, off.Y + 1);
    EXPECT_EQ(KeyIndex1, CloseKey);
    EXPECT_FALSE(device.MouseUp(off.X - 5, off.Y + 1)) << "released beside the key";
    device.Frame(100); // the latch lets the short press go
    EXPECT_EQ(KeyIndex1, 0);

    device.MouseDown(halt.X + 1, halt.Y + 1);
    EXPECT_FALSE(device.MouseUp(halt.X + 2, halt.Y + 2));
    EXPECT_TRUE(HaltRequest);

    device.MouseDown(off.X + 1, off.Y + 1);
    // The result only reports that Off was used; the test then calls Stop itself.
    EXPECT_TRUE(device.MouseUp(off.X + 2, off.Y + 2));

    device.Stop();
    device.MouseDown(off.X + 1, off.Y + 1);
    EXPECT_EQ(KeyIndex1, 0) << "a stopped device takes no key";
    EXPECT_FALSE(device.MouseUp(off.X + 1, off.Y + 1));
}

// ---- the pictures the page shows, against the window's ----

QString AssetsFolder()
{
    const char* binary = std::getenv("PV27_BINARY_DIR");
    // An unset variable gives an empty string rather than "/assets", so the fixture can recognise
    // it and skip.
    return binary ? QString::fromLocal8Bit(binary) + "/assets" : QString();
}

std::vector<uint8_t> RgbaOf(const QImage& picture)
{
    const QImage rgba = picture.convertToFormat(QImage::Format_RGBA8888);
    std::vector<uint8_t> bytes;
    // Copied row by row, four bytes a pixel, so the result has no padding between rows and can be
    // compared byte by byte with the page's buffers.
    for (int y = 0; y < rgba.height(); ++y)
        bytes.insert(bytes.end(), rgba.constScanLine(y), rgba.constScanLine(y) + rgba.width() * 4);
    return bytes;
}

// Sets up the page's display and the window's from the same two bitmaps, so that a difference in
// the pixels can only come from the drawing.
class PagePictures : public ::testing::Test {
protected:
    void SetUp() override
    {
        ClearMachine();
        KeyLatch::Clear();
        const QString folder = AssetsFolder();
        if (folder.isEmpty())
            GTEST_SKIP() << "PV27_BINARY_DIR does not name the build (ctest sets it)";
        face = QImage(folder + "/face.bmp");
        glyphs = QImage(folder + "/digits.bmp");
        ASSERT_FALSE(face.isNull() || glyphs.isNull()) << "no pictures in " << folder.toStdString();
        const std::vector<uint8_t> faceBytes = RgbaOf(face), glyphBytes = RgbaOf(glyphs);
        page.SetFace(faceBytes.data(), face.width(), face.height());
        page.SetGlyphSheet(glyphBytes.data(), glyphs.width(), glyphs.height());
        page.Show();
        // The window loads the same files its own way, from its current folder.
        const QString before = QDir::currentPath();
        QDir::setCurrent(folder);
        CreatePictures(window);
        ASSERT_TRUE(LoadPictures(window));
        QDir::setCurrent(before);
        // The counterpart of page.Show() above: both displays must start from the same state
        // before they are compared.
        windowLcd.ResetForShow();
    }

    // The page's picture against the window's, pixel by pixel.
    static void ExpectSame(const uint8_t* page, const QImage& window, const char* what)
    {
        const std::vector<uint8_t> expected = RgbaOf(window);
        // Counts differing bytes, four to a pixel, so a wrong picture gives one failure with a
        // number instead of one for each byte. The page's buffer must be at least as long as the
        // window's picture.
        int differing = 0;
        for (size_t i = 0; i < expected.size(); ++i)
            differing += page[i] != expected[i];
        EXPECT_EQ(differing, 0) << what;
    }

    QImage face, glyphs;
    PageDisplay page;
    FacePictures window;
    // Declared after window, because members are built in order of declaration and both the Lcd
    // and the Watch are given window.
    Lcd windowLcd{window};
    Watch windowWatch{window};
};

TEST_F(PagePictures, TheLcdShowsWhatTheWindowShows)
{
    ExpectSame(page.LcdRgba(), window.LcdBuffer, "blank after the show sequence");
    // The fixed seed gives the same display contents on every run, so a failure can be repeated.
    std::mt19937 random(27);
    for (int round = 0; round < 12; ++round) {
        for (int n = 0; n < DisplayRamSize; ++n)
            DisplayRam[n] = uint8_t(random());
        // Every cursor form and place, the cells 12..15 without one among them.
        DisplayRam[0x60] = uint8_t(round + (round & 1 ? 0x10 : 0));
        // Rounds 0, 3, 6 and 9 step the cursor. Both sides must be stepped equally often, or their
        // cursors could differ without a fault in the drawing.
        if (round % 3 == 0) {
            page.CursorStep();
            windowLcd.CursorStep();
        }
        page.RefreshLcd();
        windowLcd.RefreshStep();
        ExpectSame(page.LcdRgba(), window.LcdBuffer, "after a refresh");
    }
}

TEST_F(PagePictures, TheWatchShowsWhatTheWindowShows)
{
    ExpectSame(page.WatchRgba(), window.WatchBuffer, "the face's own watch");
    // The last number is the weekday counted from Sunday as 1: 31 December 2026 is a Thursday, so
    // 5. The readings include single-digit values and the last second of a year followed by the
    // first of the next.
    const ClockReading moments[] = {
        {2007, 3, 5, 9, 5, 7, 800, 2},
        {2026, 12, 31, 23, 59, 59, 100, 5},
        {2027, 1, 1, 0, 0, 0, 600, 6},
    };
    for (int mode = 0; mode <= 2; ++mode)
        for (const ClockReading& now : moments) {
            // Called once on each side for each reading, so both go through the same sequence. The
            // results must agree as well as the pixels.
            EXPECT_EQ(page.UpdateWatch(mode, now), windowWatch.UpdateWatch(mode, now));
            ExpectSame(page.WatchRgba(), window.WatchBuffer, "a watch reading");
        }
}

TEST_F(PagePictures, OffBlanksTheLcdAndGivesTheWatchBackToTheFace)
{
    // All dots are lit and the watch is drawn first, so that Blank has something to remove on both
    // pictures.
    for (int n = 0; n < DisplayRamSize; ++n)
        DisplayRam[n] = 0xFF;
    page.RefreshLcd();
    page.UpdateWatch(0, {2026, 12, 31, 23, 59, 59, 100, 5});
    page.Blank();
    Lcd blank{window};
    blank.ResetForShow();
    ExpectSame(page.LcdRgba(), window.LcdBuffer, "the LCD of a device that is off");
    // Compared with the watch area cut from the face bitmap itself, since Blank has to bring back
    // the picture from before any reading was drawn.
    ExpectSame(page.WatchRgba(), face.copy(WatchX, WatchY, WatchWidth, WatchHeight), "the watch of a device that is off");
}

} // namespace
