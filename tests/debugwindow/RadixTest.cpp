// The radix chosen from the window's menu while the program runs: every pane, field and the
// window's width follow at once; the settings file gives only the radix to start with.
#include "DebugWindowFixture.h"

#include <QActionGroup>

namespace {

QAction* RadixItem(TDebugForm& form, int radix)
{
    // The number each menu item stands for is kept in its action's data, so the search doesn't
    // depend on the item's text. A radix the menu lacks gives nullptr, which the callers use
    // unchecked: pass only 8, 10 or 16.
    for (QAction* action : form.RadixActions->actions())
        if (action->data().toInt() == radix)
            return action;
    return nullptr;
}

TEST_F(DebugWindow, TheMenuSwitchesTheRadixAndTheWindowFollows)
{
    PutWords(0x2000, {0x15C0, 0x1234}); // mov #1234,r0
    PC.SetWord(0x2000);
    TDebugForm& form = Show("Radix=10");
    EXPECT_TRUE(RadixItem(form, 10)->isChecked());
    EXPECT_EQ(form.FormWidth, 761);
    form.BpEdit->setText("8208"); // 0x2010
    // This edit is left open on purpose: the first switch below has to close it.
    ClickCell(form.RegPaintBox, 5, 0);
    ASSERT_EQ(form.Editing.EditMode, TDebugForm::EditRegister);

    struct Case {
        int Radix;
        int Width;
        const char* Listing;
        const char* Breakpoint;
        const char* BinLine;
        int BpLength;
    };
    // Starting from 10, the order 8, 16, 10 makes every trigger a real change. The breakpoint
    // stays one address throughout: 0x2010 is 20020 in octal and 8208 in decimal.
    for (const Case& c : {Case{8, 769, "020000: mov   #11064,r0", "20020", "020000: 300 025 064 022", 6},
                          Case{16, 625, "2000: mov   #1234,r0", "2010", "2000: C0 15 34 12", 4},
                          Case{10, 761, "08192: mov   #4660,r0", "8208", "08192: 192 021 052 018", 5}}) {
        SCOPED_TRACE(c.Radix);
        RadixItem(form, c.Radix)->trigger();
        EXPECT_EQ(Radix, c.Radix);
        EXPECT_TRUE(RadixItem(form, c.Radix)->isChecked());
        EXPECT_EQ(form.Editing.EditMode, TDebugForm::EditNone);
        EXPECT_EQ(form.FormWidth, c.Width);
        EXPECT_EQ(form.width(), c.Width - FrameWidth + TSidePanes::Width);
        EXPECT_EQ(form.BinGroupBox->width(), c.Width - 24);
        EXPECT_EQ(Lines(form.ListPaintBox).value(0), c.Listing);
        EXPECT_EQ(form.BpEdit->text(), c.Breakpoint);
        // The length is that of the largest word, 0xFFFF: 177777 in octal, FFFF, or 65535 in
        // decimal.
        EXPECT_EQ(form.BpEdit->maxLength(), c.BpLength);
        EXPECT_TRUE(Lines(form.BinPaintBox).value(0).startsWith(c.BinLine));
    }
    // Fields typed afterwards read the new radix.
    RadixItem(form, 8)->trigger();
    ClickCell(form.RegPaintBox, 5, 0);
    Enter("777");
    // Octal 777 is 7*64 + 7*8 + 7 = 511, which is 0x01FF; read as hexadecimal it would have stored
    // 0x0777.
    EXPECT_EQ(R0.Word(), 0x01FF);
}

TEST_F(DebugWindow, AnEmptyBreakpointFieldStaysEmptyAcrossARadixChange)
{
    TDebugForm& form = Show();
    EXPECT_TRUE(RadixItem(form, 16)->isChecked());
    RadixItem(form, 8)->trigger();
    // No text means no breakpoint, so the conversion must not turn it into a 0.
    EXPECT_EQ(form.BpEdit->text(), "");
}

} // namespace
