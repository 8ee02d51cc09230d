// The register pane: values typed in place, the flag line and scrolling to PSW.
#include "DebugWindowFixture.h"

namespace {

constexpr int PcLine = 7;

TEST_F(DebugWindow, RegistersAreTypedInPlaceWithSpAndPcMadeEven)
{
    TDebugForm& form = Show();
    // With at least nine rows, R0 to PC fit above the flag line unscrolled, so a row clicked below
    // is the register of the same number.
    ASSERT_GE(CharGrid(form.RegPaintBox).Rows, 9) << "R0..PC and the flag line";
    struct Case {
        int Line;
        const char* Typed;
        uint16_t Stored;
    };
    // PC and SP lose bit 0 (1235 becomes 1234, ffff becomes FFFE), while R1 keeps the odd 0FF1. A
    // fifth digit is not taken, so 12345 stores 1234, and an empty field stores 0.
    for (const Case& c : {Case{PcLine, "1235", 0x1234}, Case{6, "ffff", 0xFFFE}, Case{0, "12345", 0x1234},
                          Case{5, "", 0x0000}, Case{1, "0FF1", 0x0FF1}}) {
        SCOPED_TRACE(c.Typed);
        // A value that no case expects, so that a field which stored nothing would show up, above
        // all in the case that expects 0.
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
    // The caret moves from behind the 2 to position 1, so the letters typed next land in the
    // middle: 1AB2.
    Press(Qt::Key_Left);
    Type("x"); // refused where it was typed: the caret stays between 1 and 2
    EXPECT_EQ(form.RegEdit->cursorPosition(), 1);
    Type("ab");
    EXPECT_EQ(form.RegEdit->text(), "1AB2");
    // Escape drops the text, so R2 keeps the 0 it had.
    Press(Qt::Key_Escape);
    EXPECT_EQ(form.Editing.EditMode, TDebugForm::EditNone);
    EXPECT_EQ(R2.Word(), 0);
}

TEST_F(DebugWindow, PswAndTheFlagLineShowAtOnceAndPswLightsItsFlagLetters)
{
    TDebugForm& form = Show();
    const int rows = CharGrid(form.RegPaintBox).Rows;
    ASSERT_EQ(rows, 10) << "nine registers and the flag line";
    // The pane has 14 lines above the flags: R0 to PC, PSW, CPC, CPS, CR, the state and the clock.
    // Ten rows less the flag line show nine of them, which leaves 14 - 9 = 5 to scroll.
    EXPECT_EQ(form.RegScrollBar->maximum(), 5); // to the lines below PSW
    EXPECT_EQ(Lines(form.RegPaintBox).value(rows - 1), "-----");
    ClickCell(form.RegPaintBox, 0, 0); // a label: nothing opens
    EXPECT_EQ(form.Editing.EditMode, TDebugForm::EditNone);
    ClickCell(form.RegPaintBox, 4, rows - 1); // the flag line cannot be edited
    EXPECT_EQ(form.Editing.EditMode, TDebugForm::EditNone);

    const int pswLine = 8;
    EXPECT_TRUE(Lines(form.RegPaintBox).value(pswLine).startsWith("PSW:0000"));
    ClickCell(form.RegPaintBox, 4, pswLine);
    EXPECT_EQ(form.Editing.EditTarget, 8);
    Enter("FFFF");
    EXPECT_EQ(PSW, 0xFFFF);
    const QStringList lines = Lines(form.RegPaintBox);
    EXPECT_EQ(lines.value(rows - 1), "TNZVC");
    EXPECT_EQ(lines.value(pswLine), "PSW:FFFF");

    // Set behind the pane's back, without an edit: the flag line is made from PSW when it is
    // painted. The letters keep their places, and a clear flag leaves a dash.
    PSW = FlagN | FlagC;
    EXPECT_EQ(Lines(form.RegPaintBox).value(rows - 1), "-N--C");
}

TEST_F(DebugWindow, ASmallerRegisterPaneScrollsItsRegistersAboveTheFlagLine)
{
    TDebugForm& form = Show();
    // Eight rows of 13 pixels: seven lines and the flag line, so the scroll range grows to 14 - 7
    // = 7.
    form.RegPaintBox->resize(form.RegPaintBox->width(), 8 * 13);
    Settle();
    // The lines returned are not wanted here; the call comes first so that the pane has been drawn
    // at its new size before the scroll range is read.
    Lines(form.RegPaintBox);
    EXPECT_EQ(form.RegScrollBar->maximum(), 7);
    // A click on the box's edge, away from any field, lets the End key reach the pane without
    // opening an edit.
    QTest::mouseClick(form.RegGroupBox, Qt::LeftButton, {}, QPoint(2, 2));
    Press(Qt::Key_End);
    EXPECT_EQ(form.Reg.RegTop, 7);
    const QStringList lines = Lines(form.RegPaintBox);
    EXPECT_TRUE(lines.value(1).startsWith("PSW:0000"));
    EXPECT_EQ(lines.value(7), "-----");
    form.RegScrollBar->triggerAction(QAbstractSlider::SliderToMinimum);
    EXPECT_EQ(form.Reg.RegTop, 0);
}

// Below PSW: the HALT-mode copies and the control register, edited in place like the registers,
// and the processor's state in words, which the title says too.
class ProcessorStateLines : public DebugWindow {
protected:
    // Scrolls to the end and returns the visible rows. The pane stays scrolled, and later clicks
    // by row number count on that.
    QStringList LowerLines()
    {
        QTest::mouseClick(Form->RegGroupBox, Qt::LeftButton, {}, QPoint(2, 2));
        Press(Qt::Key_End); // R5..the clock line above the flags
        return Lines(Form->RegPaintBox);
    }
    static constexpr int CpcLine = 4, CpsLine = 5, ControlLine = 6, StateLine = 7, ClockLine = 8;
};

TEST_F(ProcessorStateLines, CpcCpsAndTheControlRegisterAreShownAndTypedInPlace)
{
    TDebugForm& form = Show();
    CPC = 0x1235;
    CPS = 0x0100;
    ControlRegister.SetWord(ControlRunning);
    const QStringList lines = LowerLines();
    EXPECT_EQ(lines.value(CpcLine), "CPC:1235");
    EXPECT_EQ(lines.value(CpsLine), "CPS:0100");
    EXPECT_EQ(lines.value(ControlLine), "CR: 0400");
    struct Case {
        int Line;
        const char* Typed;
    };
    for (const Case& c : {Case{CpcLine, "2001"}, Case{CpsLine, "00e0"}, Case{ControlLine, "0c00"}}) {
        SCOPED_TRACE(c.Typed);
        // The row is right only because LowerLines has left the pane scrolled to its end.
        ClickCell(form.RegPaintBox, 5, c.Line);
        ASSERT_EQ(form.Editing.EditMode, TDebugForm::EditRegister);
        Enter(c.Typed);
    }
    EXPECT_EQ(CPC, 0x2001); // a HALT-mode copy keeps what is typed
    EXPECT_EQ(CPS, 0x00E0);
    EXPECT_EQ(ControlRegister.Word(), 0x0C00);
    // The state lines are no fields.
    ClickCell(form.RegPaintBox, 5, StateLine);
    EXPECT_EQ(form.Editing.EditMode, TDebugForm::EditNone);
    ClickCell(form.RegPaintBox, 5, ClockLine);
    EXPECT_EQ(form.Editing.EditMode, TDebugForm::EditNone);
}

TEST_F(ProcessorStateLines, TheStateLineAndTheTitleNameEveryStateOfTheProcessor)
{
    struct Case {
        const char* Name;
        uint16_t Control;
        uint16_t Psw;
        bool Wait, Halt;
        int Key;
        const char* Line;
        const char* Title;
        bool Idle;
    };
    // The cases fix which state wins: a held key counts as running even with the running bit
    // clear, a HALT request ends the wait, and a stopped clock hides HALT mode. Idle holds for
    // stopped and waiting, the states in which a step executes nothing.
    const Case cases[] = {
        {"stopped", 0x0000, 0, false, false, 0, "stopped", "Debug Window - clock stopped (F6 starts it)", true},
        {"stopped, fast", ControlFastClock, 0, false, false, 0, "stopped", "Debug Window - clock stopped (F6 starts it)", true},
        {"a held key runs it", 0x0000, 0, false, false, 5, "running", "Debug Window - running, slow clock", false},
        {"running slow", ControlRunning, 0, false, false, 0, "running", "Debug Window - running, slow clock", false},
        {"running fast", ControlRunning | ControlFastClock, 0, false, false, 0, "running", "Debug Window - running, fast clock", false},
        {"waiting", ControlRunning, 0, true, false, 0, "waiting", "Debug Window - waiting", true},
        {"a HALT request ends the wait", ControlRunning, 0, true, true, 0, "HALT req.", "Debug Window - HALT request, slow clock", false},
        {"HALT mode", ControlRunning | ControlFastClock, HaltModeBit, false, false, 0, "HALT mode", "Debug Window - HALT mode, fast clock", false},
        {"stopped in HALT mode", 0x0000, HaltModeBit, false, false, 0, "stopped", "Debug Window - clock stopped (F6 starts it)", true},
    };
    TDebugForm& form = Show();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ControlRegister.SetWord(c.Control);
        PSW = c.Psw;
        WaitLatch = c.Wait;
        HaltRequest = c.Halt;
        KeyIndex2 = c.Key;
        const QStringList lines = LowerLines();
        EXPECT_EQ(lines.value(StateLine), c.Line);
        // The clock line follows the fast bit alone, so it says "fast clock" even when the clock
        // is stopped and the title leaves the speed out.
        EXPECT_EQ(lines.value(ClockLine), (c.Control & ControlFastClock) ? "fast clock" : "slow clock");
        EXPECT_EQ(form.windowTitle(), c.Title);
        // A state in which a step executes nothing is drawn in its own colour.
        QImage picture = form.RegPaintBox->grab().toImage();
        const CharGrid grid(form.RegPaintBox);
        // One strongly red pixel with little green is enough. The search covers the state's row
        // and its first seven columns, the length of both "stopped" and "waiting".
        bool red = false;
        for (int y = StateLine * grid.Ch; y < (StateLine + 1) * grid.Ch; ++y)
            for (int x = 0; x < 7 * grid.Cw; ++x)
                red = red || (qRed(picture.pixel(x, y)) > 120 && qGreen(picture.pixel(x, y)) < 60);
        EXPECT_EQ(red, c.Idle);
    }
    // KeyIndex2 is a global that outlives the window, and a value left in it would count as a held
    // key.
    KeyIndex2 = 0;
}

TEST_F(ProcessorStateLines, StartClockSetsTheRunningBitSoThatAStepExecutes)
{
    TDebugForm& form = Show();
    PutWords(0x2000, {0x0A80}); // inc r0
    PC.SetWord(0x2000);
    // The fast bit without the running bit: the speed is chosen, but the clock stands still.
    ControlRegister.SetWord(ControlFastClock);
    QTest::mouseClick(form.StepButton, Qt::LeftButton);
    EXPECT_EQ(PC.Word(), 0x2000) << "a stopped clock executes nothing in a step";
    EXPECT_EQ(form.windowTitle(), "Debug Window - clock stopped (F6 starts it)");

    // The key goes to whichever widget has the focus, here after a click on the step button. The
    // running bit is added to the register, and the fast bit stays.
    QTest::keyClick(Focused(), Qt::Key_F6);
    EXPECT_EQ(ControlRegister.Word(), ControlFastClock | ControlRunning);
    EXPECT_EQ(form.windowTitle(), "Debug Window - running, fast clock");
    QTest::mouseClick(form.StepButton, Qt::LeftButton);
    EXPECT_EQ(PC.Word(), 0x2002);
    EXPECT_EQ(R0.Word(), 1);

    // The same from the window's menu.
    ControlRegister.SetWord(0);
    form.StartClockAction->trigger();
    // From an empty register only the running bit appears; starting the clock does not choose the
    // fast one.
    EXPECT_EQ(ControlRegister.Word(), ControlRunning);
    EXPECT_EQ(form.StartClockAction->text(), "Start clock");
    EXPECT_TRUE(form.ContextMenu->actions().contains(form.StartClockAction));
}

} // namespace
