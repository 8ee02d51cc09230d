// The window's trace: its menu item asks for a file and has the run slice write a line for every
// instruction until it is switched off, when the trace takes the file's place; a cancelled choice
// or a file that cannot be written leaves it off, and a trace that cannot be written whole leaves
// the old file.
#include "DebugWindowFixture.h"
#include "TracedInstructions.h"
#include "fileio/Scratch.h"

#include "core/Cpu.h"
#include "host/Warning.h"

#include <functional>

namespace {

class TraceMenu : public DebugWindow {
protected:
    QStringList warnings;
    QString chosen;

    void SetUp() override
    {
        DebugWindow::SetUp();
        SetWarningFunction([this](const QString& text) { warnings << text; });
        ControlRegister.SetWord(ControlRunning | ControlFastClock);
        PutWords(0x2000, {0x0A80, 0x01FE}); // inc r0; br back to it
        PC.SetWord(0x2000);
        Show();
        Form->ChooseTraceFile = [this] { return chosen; };
    }
    void TearDown() override
    {
        DebugWindow::TearDown();
        SetWarningFunction({});
    }

    // Closes the window, lets the run slice run count steps (the skipped ticks first) and shows
    // the window again, as a counted run does.
    void RunSteps(int count)
    {
        Form->TraceEdit->setText(QString::number(count));
        Form->Run.TraceButtonClick();
        for (int tick = 0; tick < 100 && !Form->isVisible(); ++tick)
            RunSlice([this] { Form->ShowWindow(); });
        ASSERT_TRUE(Form->isVisible());
    }
    QStringList FileLines(const QString& path)
    {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return QString::fromLatin1(file.readAll()).split('\n', Qt::SkipEmptyParts);
    }
};

TEST_F(TraceMenu, OnWritesEveryInstructionAndTheFileAppearsWhenSwitchedOff)
{
    TDebugForm& form = *Form;
    chosen = Folder.filePath(QStringLiteral("trace.txt"));
    WriteBytes(chosen.toStdString(), "old trace\n");
    form.TraceAction->trigger();
    EXPECT_TRUE(form.TraceAction->isChecked());
    EXPECT_NE(RunObserver, nullptr);
    EXPECT_TRUE(form.windowTitle().endsWith(" - tracing to trace.txt")) << form.windowTitle().toStdString();

    // While the trace goes on, the window showing again leaves the old file as it is.
    RunSteps(5);
    RunSteps(3);
    EXPECT_EQ(FileLines(chosen), QStringList{"old trace"});

    form.TraceAction->trigger();
    EXPECT_FALSE(form.TraceAction->isChecked());
    EXPECT_EQ(RunObserver, nullptr);
    EXPECT_FALSE(form.windowTitle().contains("tracing"));
    const QStringList lines = FileLines(chosen);
    ASSERT_EQ(lines.size(), 8);
    EXPECT_TRUE(lines[0].startsWith("2000: 0A80            inc   r0                   r0=0001 ")) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].startsWith("2002: 01FE            br    2000 ")) << lines[1].toStdString();
    // Off, the runs write nothing more.
    RunSteps(3);
    EXPECT_EQ(FileLines(chosen).size(), 8);
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join(' ').toStdString();
}

// A file size limit makes the lines fail to be written, when the window shows or when the trace is
// switched off: either way the window says why, the trace is off and the old file is as it was.
TEST_F(TraceMenu, ATraceThatCannotBeWrittenLeavesTheOldFile)
{
    TDebugForm& form = *Form;
    chosen = Folder.filePath(QStringLiteral("trace.txt"));
    for (const bool whenShown : {true, false}) {
        warnings.clear();
        WriteBytes(chosen.toStdString(), "old trace\n");
        form.TraceAction->trigger();
        ASSERT_TRUE(form.TraceAction->isChecked());
        {
            FileSizeLimit limit(200);
            ASSERT_TRUE(limit.Active());
            if (whenShown) {
                RunSteps(5);
            } else {
                // The counted run ends without the window showing, so its lines are written at Stop.
                form.TraceEdit->setText(QStringLiteral("5"));
                form.Run.TraceButtonClick();
                bool ended = false;
                for (int tick = 0; tick < 100 && !ended; ++tick)
                    RunSlice([&] { ended = true; });
                ASSERT_TRUE(ended);
                form.TraceAction->trigger();
            }
        }
        EXPECT_FALSE(form.TraceAction->isChecked()) << whenShown;
        EXPECT_EQ(RunObserver, nullptr) << whenShown;
        ASSERT_EQ(warnings.size(), 1) << whenShown;
        const QString expected = whenShown ? "The trace file " + chosen + " could not be written: File too large; the trace is stopped."
                                           : "The trace file " + chosen + " could not be written whole: File too large";
        EXPECT_EQ(warnings[0], expected);
        EXPECT_EQ(FileLines(chosen), QStringList{"old trace"}) << whenShown;
        EXPECT_EQ(Names(Folder.path().toStdString()), std::vector<std::string>{"trace.txt"}) << whenShown;
        Form->ShowWindow();
    }
}

TEST_F(TraceMenu, ACancelledChoiceOrAnUnwritableFileLeavesItOff)
{
    TDebugForm& form = *Form;
    chosen.clear();
    form.TraceAction->trigger();
    EXPECT_FALSE(form.TraceAction->isChecked());
    EXPECT_EQ(RunObserver, nullptr);
    EXPECT_TRUE(warnings.isEmpty());

    chosen = Folder.filePath(QStringLiteral("no/such/folder/trace.txt"));
    form.TraceAction->trigger();
    EXPECT_FALSE(form.TraceAction->isChecked());
    EXPECT_EQ(RunObserver, nullptr);
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_TRUE(warnings[0].startsWith("The trace file " + chosen + " cannot be written")) << warnings[0].toStdString();
}

TEST_F(TraceMenu, ClosingTheWindowForGoodEndsTheTrace)
{
    chosen = Folder.filePath(QStringLiteral("trace.txt"));
    Form->TraceAction->trigger();
    RunSteps(2);
    Form.reset();
    EXPECT_EQ(RunObserver, nullptr);
    EXPECT_EQ(FileLines(chosen).size(), 2);
}

// Every instruction the processor runs while the trace is on is in it, whoever ran it: each of the
// window's ways to run, with the run slices going through the engine as the program has them. The
// file is compared with the instructions the same steps execute run again from the same point
// without the trace (TracedInstructions.h).
TEST_F(TraceMenu, EveryInstructionOfEveryWayToRunIsTraced)
{
    TDebugForm& form = *Form;
    // 2000: inc r0; jsr pc,2010; inc r1; br 2000   2010: inc r2; inc r2; rts pc
    PutWords(0x2000, {0x0A80, 0x09F7, 0x000A, 0x0A81, 0x01FB});
    PutWords(0x2010, {0x0A82, 0x0A82, 0x0087});
    const auto key = [&form](Qt::Key k, Qt::KeyboardModifiers modifiers = {}) {
        QTest::keyClick(form.focusWidget(), k, modifiers);
    };
    const struct {
        const char* name;
        int before; // step keys first, with the trace off
        std::function<void()> start;
    } ways[] = {
        {"F7", 0,
         [&] {
             for (int n = 0; n < 4; ++n)
                 key(Qt::Key_F7);
         }},
        {"the step button", 0,
         [&] {
             for (int n = 0; n < 3; ++n)
                 form.Run.StepButtonClick();
         }},
        {"F8 over a jsr", 1, [&] { key(Qt::Key_F8); }},
        {"a counted run", 0,
         [&] {
             form.TraceEdit->setText(QStringLiteral("6"));
             form.Run.TraceButtonClick();
         }},
        {"F9 to the breakpoint field's address", 0,
         [&] {
             form.BpEdit->setText(QStringLiteral("2006"));
             key(Qt::Key_F9);
         }},
        {"a run to the line under the cursor (F4)", 0, [&] { form.Run.RunTo(0x2014); }},
        {"Shift+F8 out of a routine", 2, [&] { key(Qt::Key_F8, Qt::ShiftModifier); }},
        {"a breakpoint of the listing", 0,
         [&] {
             form.ToggleBreakpoint(0x2012);
             form.hide();
         }},
        {"the run slice with the window closed, then F3", 0,
         [&] {
             form.hide();
             for (int tick = 0; tick < 33; ++tick)
                 form.Engine().RunSlice([&form](const StopReason& reason) { form.ShowAt(reason); });
             form.ShowWindow();
         }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        PC.SetWord(0x2000);
        SP.SetWord(0x2400);
        form.Engine().Breakpoints().Clear();
        for (int n = 0; n < way.before; ++n)
            form.Run.StepKey();
        std::vector<uint8_t> start;
        SaveMachine(start);
        const int64_t from = form.Engine().Now().Step;
        chosen = Folder.filePath(QStringLiteral("way.txt"));
        form.TraceAction->trigger();
        ASSERT_NE(RunObserver, nullptr);
        way.start();
        // The window's runs stop by showing the window again.
        for (int tick = 0; tick < 100 && !form.isVisible(); ++tick)
            form.Engine().RunSlice([&form](const StopReason& reason) { form.ShowAt(reason); });
        if (!form.isVisible())
            form.ShowWindow(); // the step button closes the window
        form.TraceAction->trigger();
        const int64_t steps = form.Engine().Now().Step - from;
        QFile file(chosen);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const std::vector<uint16_t> lines = traced::Addresses(file.readAll().toStdString());
        EXPECT_GE(lines.size(), 3u);
        EXPECT_EQ(lines, traced::Executed(start, steps));
    }
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join(' ').toStdString();
}

} // namespace
