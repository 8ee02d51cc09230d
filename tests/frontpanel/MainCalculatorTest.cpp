// The demo firmware's calculator in the main window: lines typed on the PC keyboard through Qt's
// key events, computed by the firmware on the window's run timer, and read back from the LCD.
#include "StillWindow.h"
#include "WorkFolder.h"

#include "firmware/FirmwareLcd.h"
#include "frontpanel/FaceOverlay.h"
#include "keypad/KeyLatch.h"

#include <string>
#include <utility>

namespace {

class MainCalculator : public WorkFolder {
protected:
    void SetUp() override
    {
        WorkFolder::SetUp();
        CopyBuiltFiles({"rom.bin", "face.bmp", "digits.bmp"});
    }

    // The run timer's ticks given by the test instead of by real time.
    static void Run(TMainForm& form, int slices)
    {
        for (int i = 0; i < slices; ++i)
            form.OnRunTimer();
    }

    // A key held on the PC keyboard and then let go; key is a typed character or a Qt key.
    template <typename K>
    static void Press(TMainForm& form, K key)
    {
        HoldKey(form, key, [&form](int slices) { Run(form, slices); });
    }
};

TEST_F(MainCalculator, TypedLinesShowTheirResultsRightAligned)
{
    TMainForm form;
    ShowStill(form);
    ASSERT_TRUE(Warnings.isEmpty()) << Warnings.join("; ").toStdString();
    Run(form, GreetingSlices);
    ASSERT_EQ(firmware::Text(), "PV-27 CALC  ");

    const std::pair<const char*, const char*> lines[] = {{"12+3*4", "          24"}, {"2^-3", "       0.125"}};
    for (const auto& [line, result] : lines) {
        for (const char* c = line; *c; ++c)
            Press(form, *c);
        EXPECT_EQ(firmware::Text(), (line + std::string(firmware::CellCount, ' ')).substr(0, firmware::CellCount));
        Press(form, Qt::Key_Return);
        Run(form, ComputeSlices);
        EXPECT_EQ(firmware::Text(), result) << line;
    }
    form.close();
}

// As remote desktops, on-screen keyboards and macro tools send keys: each key's press and release
// back to back, with no time between, the mouse's too. The key latch holds each for the firmware.
TEST_F(MainCalculator, KeysPressedAndReleasedBackToBackAreAllTyped)
{
    TMainForm form;
    ShowStill(form);
    Run(form, GreetingSlices);
    const std::string digits = "1234567890";
    for (char c : digits) {
        QTest::keyPress(&form, c);
        QTest::keyRelease(&form, c);
    }
    Run(form, int(digits.size() * 2 * KeyLatch::MinHoldUnits / CpuSpeed) + 10);
    EXPECT_EQ(firmware::Text(), digits + "  ");
    // Clicks on the face: the key 1 three times.
    const QPoint one = FaceKeyRect(26).center();
    for (int i = 0; i < 3; ++i)
        QTest::mouseClick(&form, Qt::LeftButton, {}, one);
    Run(form, int(3 * 2 * KeyLatch::MinHoldUnits / CpuSpeed) + 10);
    EXPECT_EQ(firmware::Text(), "34567890111 ");
    form.close();
}

} // namespace
