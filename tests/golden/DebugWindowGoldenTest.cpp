// The debug window's panes as they draw themselves, compared with golden pictures: the listing
// with the firmware's names, PC's line and a breakpoint's line, the registers with the processor's
// state, and the RAM, as F3 shows them after the greeting and a few single steps; and the three in
// radix 8 with the RAM shown as words, on a small program of its own.
#include "GoldenWindow.h"

#include "debugwindow/DebugForm.h"
#include "debugwindow/DebugWindowFixture.h"
#include "debugwindow/TrackShift.h"

namespace {

using DebugWindowGolden = GoldenWindow;

TEST_F(DebugWindowGolden, ThePanesAfterTheGreetingAndSingleSteps)
{
    TDebugForm debugForm;
    debugForm.ShowWindow();
    ASSERT_TRUE(debugForm.isVisible());
    ASSERT_NO_FATAL_FAILURE(StepIntoTrackShift(debugForm));
    debugForm.Editing.RepaintPanes();
    EXPECT_TRUE(MatchesGolden(debugForm.ListPaintBox->grab().toImage(), "debug-listing"));
    EXPECT_TRUE(MatchesGolden(debugForm.RegPaintBox->grab().toImage(), "debug-registers"));
    debugForm.RegScrollBar->setValue(debugForm.RegScrollBar->maximum());
    EXPECT_TRUE(MatchesGolden(debugForm.RegPaintBox->grab().toImage(), "debug-registers-state"));
    EXPECT_TRUE(MatchesGolden(debugForm.BinPaintBox->grab().toImage(), "debug-ram"));
    debugForm.hide();
}

TEST_F(DebugWindow, ThePanesInRadix8WithWords)
{
    const uint16_t program[] = {0x15C0, 0x1234, 0x0A81, 0x9DF1, 0x0004, 0x0006, 0x0977, 0x0100, 0x7E42, 0x00AF, 0x01FF};
    for (size_t i = 0; i < std::size(program); ++i)
        PutWords(uint16_t(0x2000 + 2 * i), {program[i]});
    for (int i = 0; i < 64; ++i)
        Memory[0x2040 + i] = uint8_t("The quick brown fox jumps over the lazy dog. 0123456789 ~!@#$%^&"[i]);
    PC.SetWord(0x2000);
    SP.SetWord(0x2400);
    PSW = FlagN | FlagC;
    TDebugForm& form = Show("Radix=8");
    form.BpEdit->setText(QStringLiteral("20020"));
    QTest::mouseClick(form.RadioButtonWord, Qt::LeftButton);
    Settle();
    EXPECT_TRUE(MatchesGolden(form.ListPaintBox->grab().toImage(), "debug-radix8-listing"));
    EXPECT_TRUE(MatchesGolden(form.RegPaintBox->grab().toImage(), "debug-radix8-registers"));
    EXPECT_TRUE(MatchesGolden(form.BinPaintBox->grab().toImage(), "debug-radix8-ram-words"));
}

} // namespace
