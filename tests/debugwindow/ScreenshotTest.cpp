// Not run by default: writes pictures of the window in radix 16 and 8 for a look by eye, into the
// folder named by PV27_SCREENSHOT_DIR (run with --gtest_also_run_disabled_tests).
#include "DebugWindowFixture.h"

#include <QDir>

namespace {

TEST_F(DebugWindow, DISABLED_Screenshots)
{
    const QString folder = qEnvironmentVariable("PV27_SCREENSHOT_DIR", QDir::tempPath());
    for (const char* radix : {"16", "8"}) {
        // Each radix starts from the same cleared machine, so the two sets of pictures differ only
        // in how the values are written.
        ClearMachine();
        const uint16_t program[] = {0x15C0, 0x1234, 0x0A81, 0x9DF1, 0x0004, 0x0006, 0x0977, 0x0100, 0x7E42, 0x00AF, 0x01FF};
        PutWords(0x2000, {});
        // Written word by word, two bytes apart: the fourth word, i = 3, goes to 0x2006.
        for (size_t i = 0; i < std::size(program); ++i)
            PutWords(uint16_t(0x2000 + 2 * i), {program[i]});
        // The text has exactly 64 characters, so it fills 0x2040 to 0x207F and the loop ends
        // before the closing zero.
        for (int i = 0; i < 64; ++i)
            Memory[0x2040 + i] = uint8_t("The quick brown fox jumps over the lazy dog. 0123456789 ~!@#$%^&"[i]);
        PC.SetWord(0x2000);
        SP.SetWord(0x2400);
        PSW = FlagN | FlagC;
        TDebugForm& form = Show((QByteArray("Radix=") + radix).constData());
        form.TraceEdit->setText("3");
        form.BpEdit->setText("2010");
        ClickCell(form.ListPaintBox, 8, 2);
        // No Enter follows, so the picture shows the edit still open with a half-typed
        // instruction.
        Type("mov #5,r");
        Settle();
        form.grab().save(folder + "/debug-radix" + radix + ".png");
        ClickCell(form.BinPaintBox, 9, 1);
        Type("4");
        Settle();
        form.grab().save(folder + "/debug-radix" + radix + "-bin.png");
        QTest::mouseClick(form.RadioButtonWord, Qt::LeftButton);
        // The last picture has the word view chosen and R1's field open.
        ClickCell(form.RegPaintBox, 5, 1);
        Settle();
        form.grab().save(folder + "/debug-radix" + radix + "-word.png");
    }
}

} // namespace
