// Ini reading, bitmap loading and the run timer of the host layer.
#include "WorkFolder.h"

#include "host/BitmapFile.h"
#include "host/IniFile.h"
#include "host/RunTimer.h"

#include <climits>

// The default, -5, is none of the good results, so getting it back means the text was refused. A
// sign may stand before a hex prefix. Hex may fill all 32 bits and is then read as the signed
// pattern, so $FFFFFFFF gives -1, while the decimal 2147483648 is one past INT32_MAX and is
// refused.
TEST(IniFile, ValueTextToInteger)
{
    // clang-format off
    const std::pair<const char*, int32_t> cases[] = {
        {"1000", 1000},      {"  42  ", 42},        {"-1", -1},           {"+7", 7},
        {"0x10", 16},        {"$FF", 255},          {"$FFFFFFFF", -1},    {"-$10", -16},
        {"\"12\"", 12},      {"0000000000012", 12}, {"2147483647", INT32_MAX},
        {"-2147483648", INT32_MIN},
        // Not a whole number in range: the default.
        {"abc", -5},         {"12abc", -5},         {"", -5},             {"1.5", -5},
        {"2147483648", -5},  {"0x100000000", -5},   {"1 000", -5},        {"0x", -5},
        {"-", -5},           {"12 ; speed", -5},
    };
    // clang-format on
    for (const auto& [text, value] : cases)
        EXPECT_EQ(IniTextToInteger(QString::fromUtf8(text), -5), value) << '"' << text << '"';
}

class IniFileReading : public WorkFolder {};

TEST_F(IniFileReading, FindsTheKeyOfItsSection)
{
    // One file for several rules: a byte order mark, CRLF line ends, a section name with blanks
    // and in lower case, a key given twice and a last line without an end.
    WriteFile("test.ini", "\xEF\xBB\xBF; comment\r\n"
                          "[Other]\r\n"
                          "Speed=1\r\n"
                          "[ settings ]\r\n"
                          "# another comment\r\n"
                          "  speed = 250 \r\n"
                          "Speed=300\r\n"
                          "Broken=x1\r\n"
                          "[Last]\r\n"
                          "Tail=9");
    EXPECT_EQ(ReadIniInteger("test.ini", "Settings", "Speed", 7), 250); // first match, any case
    EXPECT_EQ(ReadIniInteger("test.ini", "Other", "SPEED", 7), 1);
    EXPECT_EQ(ReadIniInteger("test.ini", "Last", "Tail", 7), 9); // no line end at the end
    EXPECT_EQ(ReadIniInteger("test.ini", "Settings", "Broken", 7), 7);
    EXPECT_EQ(ReadIniInteger("test.ini", "Settings", "Tail", 7), 7); // only in another section
    EXPECT_EQ(ReadIniInteger("test.ini", "Missing", "Speed", 7), 7);
    EXPECT_EQ(ReadIniInteger("missing.ini", "Settings", "Speed", 7), 7);
    EXPECT_FALSE(QFile::exists("missing.ini")); // reading never creates the file
}

TEST_F(IniFileReading, GarbageFileGivesDefaults)
{
    WriteFile("garbage.ini", Pattern(100000, 3));
    EXPECT_EQ(ReadIniInteger("garbage.ini", "Settings", "RamSize", 2048), 2048);
    // No piece of an overlong line counts as a line, wherever the pieces break.
    for (int length : {4090, 4095, 8185, 9000}) {
        // With 4090 the text RamSize=4096 starts 5 + 4090 = 4095 characters into its line, and
        // with 8185 at 8190, twice that, so a reader taking pieces of 4095 would meet it at the
        // start of a piece. CpuSpeed shows that the line after the long one still counts.
        WriteFile("long.ini", "[Settings]\nNote=" + QByteArray(length, 'x') + "RamSize=4096\nCpuSpeed=5\n");
        EXPECT_EQ(ReadIniInteger("long.ini", "Settings", "RamSize", 2048), 2048) << length;
        EXPECT_EQ(ReadIniInteger("long.ini", "Settings", "CpuSpeed", 1000), 5) << length;
    }
    // A folder of that name can't be read as a file and gives the default too.
    QDir().mkdir("folder.ini");
    EXPECT_EQ(ReadIniInteger("folder.ini", "Settings", "RamSize", 2048), 2048);
}

class BitmapFiles : public WorkFolder {};

TEST_F(BitmapFiles, WholeBitmapLoadsOpaque)
{
    QImage source(40, 30, QImage::Format_ARGB32);
    source.fill(qRgba(10, 20, 30, 0)); // fully transparent pixels must come out opaque
    source.setPixel(39, 29, qRgba(200, 100, 50, 255));
    const QByteArray bytes = BitmapBytes(source);
    ASSERT_FALSE(bytes.isEmpty());
    EXPECT_EQ(BitmapFileSizeNeeded(bytes), bytes.size());
    WriteFile("whole.bmp", bytes);
    QImage picture;
    ASSERT_TRUE(LoadBitmapFile("whole.bmp", picture));
    EXPECT_EQ(picture.format(), QImage::Format_RGB32);
    EXPECT_EQ(picture.size(), QSize(40, 30));
    // The last pixel of the last row, the one place with another colour, shows that rows and
    // columns come back in order, though a BMP usually stores its rows from the bottom up.
    EXPECT_EQ(picture.pixel(39, 29), qRgb(200, 100, 50));
    EXPECT_EQ(qAlpha(picture.pixel(0, 0)), 255);
}

TEST_F(BitmapFiles, UnusableFilesLeaveThePictureAlone)
{
    const QByteArray whole = BitmapBytes(PlacePicture(33, 21));
    WriteFile("truncated.bmp", whole.left(whole.size() - 1));
    // 54 bytes hold the usual 14-byte file header and 40-byte info header, but no pixels.
    WriteFile("header-only.bmp", whole.left(54));
    WriteFile("garbage.bmp", Pattern(5000, 1));
    WriteFile("empty.bmp", {});
    QByteArray badDepth = whole;
    badDepth[28] = 0; // zero bits per pixel
    WriteFile("bad-depth.bmp", badDepth);
    QDir().mkdir("folder.bmp");
    for (const char* name : {"truncated.bmp", "header-only.bmp", "garbage.bmp", "empty.bmp", "bad-depth.bmp",
                             "folder.bmp", "missing.bmp"}) {
        // A fresh red 3 x 3 picture for each file, so a load that changed it before failing would
        // show in its size or colour.
        QImage picture(3, 3, QImage::Format_RGB32);
        picture.fill(Qt::red);
        EXPECT_FALSE(LoadBitmapFile(name, picture)) << name;
        EXPECT_EQ(picture.size(), QSize(3, 3)) << name;
        EXPECT_EQ(picture.pixel(1, 1), qRgb(255, 0, 0)) << name;
    }
}

TEST(RunTimer, NextWaitStartsWhenTheHandlerHasFinished)
{
    TRunTimer timer;
    timer.Interval = 1;
    int ticks = 0;
    bool waitingDuringHandler = false;
    timer.OnTimer = [&] {
        ++ticks;
        // Gathered with |= so that a single tick with the wait already running is remembered until
        // the check below.
        waitingDuringHandler |= timer.Waiting();
        QTest::qSleep(5); // longer than the interval: a free-running timer would pile up ticks
    };
    timer.SetEnabled(true);
    EXPECT_TRUE(timer.Waiting());
    ASSERT_TRUE(WaitUntil([&] { return ticks >= 3; }));
    EXPECT_FALSE(waitingDuringHandler);
    EXPECT_TRUE(timer.Waiting());
    timer.SetEnabled(false);
    EXPECT_FALSE(timer.Waiting());
}

TEST(RunTimer, HandlerThatStopsTheTimerEndsTheTicks)
{
    TRunTimer timer;
    timer.Interval = 1;
    int ticks = 0;
    timer.OnTimer = [&] {
        ++ticks;
        // Stopping from inside the handler must also keep the wait that normally follows it from
        // starting.
        timer.SetEnabled(false);
    };
    timer.SetEnabled(true);
    ASSERT_TRUE(WaitUntil([&] { return ticks == 1; }));
    // Long against an interval of 1, so a second tick would have time to come and raise the count
    // to 2.
    QTest::qWait(20);
    EXPECT_EQ(ticks, 1);
    EXPECT_FALSE(timer.Enabled());
    EXPECT_FALSE(timer.Waiting());
}
