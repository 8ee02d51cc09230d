// Reading "pv27.ini" and limiting the RAM size.
#include "WorkFolder.h"

#include "session/Settings.h"

// Runs ReadSettings on an absent or a freshly written pv27.ini and checks the variables it fills,
// with LimitRamSize then bringing whatever RAM size was read into 2048 to 49152.
class Settings : public WorkFolder {};

TEST_F(Settings, MissingFileGivesTheDefaults)
{
    // None of these is a default, so the checks pass only if ReadSettings sets all three without a
    // file.
    CpuSpeed = 5;
    RamSize = 4096;
    WatchMode = 3;
    ReadSettings();
    EXPECT_EQ(CpuSpeed, 1000);
    EXPECT_EQ(RamSize, 2048);
    EXPECT_EQ(WatchMode, 0);
    EXPECT_FALSE(QFile::exists("pv27.ini")); // the program never writes the settings file
}

TEST_F(Settings, ValuesAreReadAndUsedAsTheyStand)
{
    const QByteArray text = "[Settings]\nCpuSpeed=-250\nRamSize=8192\nWatchMode=7\n[Debugger]\nRadix=8\n";
    WriteFile("pv27.ini", text);
    ReadSettings();
    EXPECT_EQ(CpuSpeed, -250);
    EXPECT_EQ(RamSize, 8192);
    EXPECT_EQ(WatchMode, 7);
    EXPECT_EQ(ReadFile("pv27.ini"), text);
}

TEST_F(Settings, RamSizeIsLimitedAndRounded)
{
    // Numbers wrap to 16 bits before the limits apply: 100000 becomes 34464, already a multiple of
    // 16, and 65536 becomes 0, raised to 2048. 4100 rounds up to 4112.
    struct Case {
        const char* Value;
        uint16_t RamSize;
    };
    // clang-format off
    const Case cases[] = {
        {"0", 2048},     {"2047", 2048},  {"2048", 2048},   {"2049", 2064},  {"49150", 49152},
        {"49152", 49152}, {"49153", 49152}, {"65535", 49152}, {"-1", 49152},  {"100000", 34464},
        {"65536", 2048}, {"4100", 4112},  {"lots", 2048},   {"", 2048},
    };
    // clang-format on
    for (const Case& c : cases) {
        WriteFile("pv27.ini", QByteArray("[Settings]\nRamSize=") + c.Value + "\n");
        ReadSettings();
        EXPECT_EQ(LimitRamSize(RamSize), c.RamSize) << "RamSize=" << c.Value;
    }
}
