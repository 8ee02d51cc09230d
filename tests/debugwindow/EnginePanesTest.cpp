// The debug window's panes and keys of the debugger's engine: the list of breakpoints and
// watchpoints, the call stack, the counters, step out and step back, the colour of what a step
// changed, the memory pane over the whole address space, and the place beside the device.
#include "DebugWindowFixture.h"

#include "debugger/MachinePeek.h"

#include <QGuiApplication>
#include <QScreen>

namespace {

class EnginePanes : public DebugWindow {
protected:
    void SetUp() override
    {
        DebugWindow::SetUp();
        ControlRegister.SetWord(ControlRunning | ControlFastClock);
        // 2000: jsr pc,2010; inc r1; br .   2010: inc r0; jsr pc,2020; rts pc   2020: inc r0; rts pc
        PutWords(0x2000, {JsrPcRelative, 0x000C, IncR1, BranchToItself});
        PutWords(0x2010, {IncR0, JsrPcRelative, 0x000A, RtsPc});
        PutWords(0x2020, {IncR0, RtsPc});
        PC.SetWord(0x2000);
        SP.SetWord(0x2400);
        Show();
    }
    void Key(QKeyCombination key) { QTest::keyClick(Focused(), key.key(), key.keyboardModifiers()); }
    // Run-timer ticks through the engine, as the program runs them, until the window shows.
    int EngineTicksUntilShown()
    {
        for (int tick = 1; tick <= 100; ++tick) {
            Form->Engine().RunSlice([this](const StopReason& reason) { Form->ShowAt(reason); });
            if (Form->isVisible())
                return tick;
        }
        return 0;
    }
    QStringList Items(QListWidget* list)
    {
        QStringList items;
        for (int i = 0; i < list->count(); ++i)
            items << list->item(i)->text();
        return items;
    }
};

TEST_F(EnginePanes, TheListAddsChangesAndRemovesBreakpointsAndWatchpointsAndSaysWhatIsWrong)
{
    TSidePanes& side = *Form->Side;
    EXPECT_EQ(side.Add({"2012", "r0 == 1", {HitCount::Rule::OnNth, 2}, true}), "");
    EXPECT_EQ(side.Add({"2400-2401:w", "", {}, true}), "");
    EXPECT_EQ(Items(side.PointsList), (QStringList{"1  2012  if r0 == 1  hits 0, stop on hit 2", "w1  2400-2401 w  hits 0"}));
    ASSERT_NE(Form->Engine().Breakpoints().Find(1), nullptr);
    EXPECT_EQ(Form->Engine().Breakpoints().Find(1)->Count.N, 2);

    for (const PointEntry& bad : {PointEntry{"nowhere", "", {}, true}, PointEntry{"2012", "r9 == 1", {}, true},
                                  PointEntry{"2400:x", "", {}, true}, PointEntry{"2401-2400:r", "", {}, true}}) {
        SCOPED_TRACE(bad.Where.toStdString());
        EXPECT_NE(side.Add(bad), "");
        EXPECT_EQ(side.PointsList->count(), 2);
        EXPECT_FALSE(side.PointError->text().isEmpty());
    }

    // Choosing a line fills the fields; a change keeps the id.
    side.PointsList->setCurrentRow(0);
    EXPECT_EQ(side.WhereEdit->text(), "2012");
    EXPECT_EQ(side.ConditionEdit->text(), "r0 == 1");
    side.ConditionEdit->setText("");
    side.EnabledBox->setChecked(false);
    side.ChangeButton->click();
    EXPECT_EQ(side.PointsList->item(0)->text(), "1  2012  hits 0, stop on hit 2  (off)");
    EXPECT_FALSE(Form->Engine().Breakpoints().Find(1)->Enabled);
    side.Remove(1);
    EXPECT_TRUE(Form->Engine().Watchpoints().All().empty());
    // F2 in the listing shows in the list at once.
    Form->ToggleBreakpoint(0x2004);
    EXPECT_EQ(side.PointsList->count(), 2);
    EXPECT_EQ(side.PointsList->item(1)->text(), "2  2004  hits 0");
}

TEST_F(EnginePanes, AWatchpointFromTheListStopsTheRunAndTheWindowSaysWhy)
{
    ASSERT_EQ(Form->Side->Add({"23FE:w", "", {}, true}), "");
    Form->hide();
    ASSERT_GT(EngineTicksUntilShown(), 0);
    EXPECT_EQ(PC.Word(), 0x2010); // after the jsr that pushed its return address there
    EXPECT_TRUE(Form->windowTitle().contains("watchpoint 1: write of 23FE")) << Form->windowTitle().toStdString();
    EXPECT_EQ(Form->Side->PointsList->item(0)->text(), "w1  23FE w  hits 1");
}

TEST_F(EnginePanes, TheCallStackStepOutAndStepBackFollowTheNestedCalls)
{
    TDebugForm& form = *Form;
    EXPECT_EQ(Items(form.Side->StackList), QStringList{"(no routine called)"});
    for (int i = 0; i < 3; ++i) // jsr, inc r0, jsr
        Key(Qt::Key_F7);
    EXPECT_EQ(PC.Word(), 0x2020);
    EXPECT_EQ(Items(form.Side->StackList), (QStringList{"2020 from 2012", "2010 from 2000"}));

    Key(Qt::SHIFT | Qt::Key_F7); // step back: before the inner jsr
    EXPECT_EQ(PC.Word(), 0x2012);
    EXPECT_EQ(R0.Word(), 1);
    EXPECT_EQ(Items(form.Side->StackList), QStringList{"2010 from 2000"});
    EXPECT_TRUE(form.isVisible());

    Key(Qt::SHIFT | Qt::Key_F8); // step out of 2010: runs with the window closed
    EXPECT_FALSE(form.isVisible());
    ASSERT_GT(EngineTicksUntilShown(), 0);
    EXPECT_EQ(PC.Word(), 0x2004);
    EXPECT_EQ(R0.Word(), 2);
    EXPECT_EQ(Items(form.Side->StackList), QStringList{"(no routine called)"});
    // Nothing to step out of: the window says so and stays.
    Key(Qt::SHIFT | Qt::Key_F11);
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(form.windowTitle().contains("no routine to step out of"));
    EXPECT_EQ(form.StepOutAction->shortcuts(),
              (QList<QKeySequence>{QKeySequence(Qt::SHIFT | Qt::Key_F8), QKeySequence(Qt::SHIFT | Qt::Key_F11)}));
    EXPECT_EQ(form.StepBackAction->shortcut(), QKeySequence(Qt::SHIFT | Qt::Key_F7));
    EXPECT_TRUE(form.StepButton->toolTip().contains("Shift+F8"));
    EXPECT_TRUE(form.StepButton->toolTip().contains("Shift+F7"));
}

TEST_F(EnginePanes, TheCallStackShowsTrapFramesAsSuch)
{
    PutWords(0x2100, {0x8900}); // trap 0: through the vector at octal 34
    PC.SetWord(0x2100);
    Key(Qt::Key_F7);
    const QStringList stack = Items(Form->Side->StackList);
    ASSERT_EQ(stack.size(), 1);
    EXPECT_TRUE(stack[0].startsWith("trap 001C -> ")) << stack[0].toStdString();
    EXPECT_TRUE(stack[0].endsWith(" from 2100")) << stack[0].toStdString();
    EXPECT_EQ(PeekWord(0x001C), PC.Word());
}

TEST_F(EnginePanes, CountersCountFromTheirResetAndShowInThePane)
{
    TDebugForm& form = *Form;
    form.Side->ResetCountersButton->click();
    for (int i = 0; i < 3; ++i)
        Key(Qt::Key_F7);
    EXPECT_EQ(form.Engine().Counters().Instructions, 3);
    EXPECT_TRUE(form.Side->CountersLabel->text().startsWith("Instructions: 3 ")) << form.Side->CountersLabel->text().toStdString();
    form.Side->ResetCountersButton->click();
    EXPECT_EQ(form.Engine().Counters().Instructions, 0);
    EXPECT_TRUE(form.Side->CountersLabel->text().startsWith("Instructions: 0 "));
}

TEST_F(EnginePanes, WhatAStepChangedIsDrawnInAnotherColour)
{
    TDebugForm& form = *Form;
    Key(Qt::Key_F7); // jsr: SP, PC and the stack word at 23FE change
    EXPECT_TRUE(form.Changes.Register(6));
    EXPECT_TRUE(form.Changes.Register(7));
    EXPECT_FALSE(form.Changes.Register(0));
    EXPECT_TRUE(form.Changes.Byte(0x23FE));
    EXPECT_FALSE(form.Changes.Byte(0x23FC));
    // The register pane draws SP's value in red, R0's in black.
    const QImage picture = form.RegPaintBox->grab().toImage();
    const CharGrid grid(form.RegPaintBox);
    auto reddish = [&](int line) {
        for (int x = 4 * grid.Cw; x < 8 * grid.Cw; ++x)
            for (int y = line * grid.Ch; y < (line + 1) * grid.Ch; ++y)
                if (picture.pixelColor(x, y).red() > 150 && picture.pixelColor(x, y).green() < 80)
                    return true;
        return false;
    };
    EXPECT_TRUE(reddish(6));
    EXPECT_FALSE(reddish(0));
    Key(Qt::Key_F7); // inc r0
    EXPECT_TRUE(form.Changes.Register(0));
    EXPECT_FALSE(form.Changes.Register(6));
    EXPECT_FALSE(form.Changes.Byte(0x23FE));
}

TEST_F(EnginePanes, TheMemoryPaneShowsRomAndIoReadOnlyAndEditsTheDisplayMemory)
{
    TDebugForm& form = *Form;
    form.Bin.BinStart = 0x0080;
    DisplayRam[0] = 0x41;
    Settle();
    EXPECT_TRUE(Lines(form.BinPaintBox)[0].startsWith("0080: 41")) << Lines(form.BinPaintBox)[0].toStdString();
    ClickCell(form.BinPaintBox, 6, 0);
    ASSERT_EQ(form.Editing.EditMode, TDebugForm::EditBinValue);
    Enter("5A");
    EXPECT_EQ(DisplayRam[0], 0x5A);
    // The ROM and the I/O registers are shown but not changed.
    for (uint16_t start : {uint16_t(0x0000), uint16_t(0x0100), uint16_t(0xF000)}) {
        form.Bin.BinStart = start;
        Settle();
        EXPECT_TRUE(Lines(form.BinPaintBox)[0].startsWith(QString::fromStdString(WordToText(start, '0')) + ":"));
        ClickCell(form.BinPaintBox, 6, 0);
        EXPECT_EQ(form.Editing.EditMode, TDebugForm::EditNone);
    }
}

TEST_F(EnginePanes, TheWindowOpensBesideTheDeviceWhereTheScreenHasRoom)
{
    TDebugForm& form = *Form;
    const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect device(room.left() + 10, room.top() + 20, 200, 300);
    if (device.right() + 8 + form.frameGeometry().width() > room.right())
        GTEST_SKIP() << "the offscreen screen has no room beside the device";
    form.PlaceBeside(device);
    EXPECT_FALSE(form.frameGeometry().intersects(device));
    EXPECT_GT(form.frameGeometry().left(), device.right());
    // A device at the right edge: the window goes to its left.
    const QRect right(room.right() - 200, room.top() + 20, 200, 300);
    if (right.left() - form.frameGeometry().width() - 8 >= room.left()) {
        form.PlaceBeside(right);
        EXPECT_FALSE(form.frameGeometry().intersects(right));
        EXPECT_LT(form.frameGeometry().right(), right.left());
    }
}

} // namespace
