// The register pane: values typed in place, the flag line and scrolling to PSW.
#include "DebugWindowFixture.h"

namespace {

constexpr int PcLine = 7;

TEST_F(DebugWindow, RegistersAreTypedInPlaceWithSpAndPcMadeEven)
{
    TDebugForm& form = Show();
    ASSERT_GE(CharGrid(form.RegPaintBox).Rows, 9) << "R0..PC and the flag line";
    struct Case {
        int Line;
        const char* Typed;
        uint16_t Stored;
    };
    for (const Case& c : {Case{PcLine, "1235", 0x1234}, Case{6, "ffff", 0xFFFE}, Case{0, "12345", 0x1234},
                          Case{5, "", 0x0000}, Case{1, "0FF1", 0x0FF1}}) {
        SCOPED_TRACE(c.Typed);
        RegisterCell(unsigned(c.Line)).SetWord(0x5555);
        ClickCell(form.RegPaintBox, 5, c.Line);
        ASSERT_EQ(form.Editing.EditMode, TDebugForm::EditRegister);
        EXPECT_EQ(form.Editing.EditTarget, c.Line);
        Enter(c.Typed);
        EXPECT_EQ(RegisterCell(unsigned(c.Line)).Word(), c.Stored);
        EXPECT_EQ(form.Editing.EditMode, TDebugForm::EditNone);
    }
    PC.SetWord(0x1234);
    EXPECT_EQ(Lines(form.RegPaintBox).value(PcLine), "PC: 1234");
}

TEST_F(DebugWindow, TheRegisterFieldShowsCapitalsAndRefusesOtherCharacters)
{
    TDebugForm& form = Show();
    ClickCell(form.RegPaintBox, 4, 2);
    Type("1g2");
    EXPECT_EQ(form.RegEdit->text(), "12");
    Press(Qt::Key_Left);
    Type("x"); // refused where it was typed: the caret stays between 1 and 2
    EXPECT_EQ(form.RegEdit->cursorPosition(), 1);
    Type("ab");
    EXPECT_EQ(form.RegEdit->text(), "1AB2");
    Press(Qt::Key_Escape);
    EXPECT_EQ(form.Editing.EditMode, TDebugForm::EditNone);
    EXPECT_EQ(R2.Word(), 0);
}

TEST_F(DebugWindow, PswIsReachedByScrollingAndLightsItsFlagLetters)
{
    TDebugForm& form = Show();
    const int rows = CharGrid(form.RegPaintBox).Rows;
    ASSERT_LT(rows, 10) << "the pane is then too small to need scrolling";
    EXPECT_EQ(form.RegScrollBar->maximum(), 10 - rows);
    EXPECT_EQ(Lines(form.RegPaintBox).value(rows - 1), "-----");
    ClickCell(form.RegPaintBox, 0, 0); // a label: nothing opens
    EXPECT_EQ(form.Editing.EditMode, TDebugForm::EditNone);
    ClickCell(form.RegPaintBox, 4, rows - 1); // the flag line cannot be edited
    EXPECT_EQ(form.Editing.EditMode, TDebugForm::EditNone);

    Press(Qt::Key_End);
    EXPECT_EQ(form.Reg.RegTop, 10 - rows);
    Settle();
    const int pswLine = 8 - form.Reg.RegTop;
    EXPECT_TRUE(Lines(form.RegPaintBox).value(pswLine).startsWith("PSW:0000"));
    ClickCell(form.RegPaintBox, 4, pswLine);
    EXPECT_EQ(form.Editing.EditTarget, 8);
    Enter("FFFF");
    EXPECT_EQ(PSW, 0xFFFF);
    const QStringList lines = Lines(form.RegPaintBox);
    EXPECT_EQ(lines.value(rows - 1), "TNZVC");
    EXPECT_EQ(lines.value(pswLine), "PSW:FFFF");

    PSW = FlagN | FlagC;
    EXPECT_EQ(Lines(form.RegPaintBox).value(rows - 1), "-N--C");
    form.RegScrollBar->triggerAction(QAbstractSlider::SliderToMinimum);
    EXPECT_EQ(form.Reg.RegTop, 0);
}

} // namespace
