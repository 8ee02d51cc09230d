// The window's trace: its menu item asks for a file and has the run slice write a line for every
// instruction until it is switched off, when the trace takes the file's place; a cancelled choice
// or a file that cannot be written leaves it off, and a trace that cannot be written whole leaves
// the old file.
#include "DebugWindowFixture.h"
#include "fileio/Scratch.h"

#include "core/Cpu.h"
#include "host/Warning.h"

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

// Every instruction the processor runs while the trace is on is in it, whoever ran it: the step
// key, the step button, step over (a run to the next instruction) and a counted run.
TEST_F(TraceMenu, StepsOfTheWindowAreTracedLikeTheRunSlices)
{
    TDebugForm& form = *Form;
    chosen = Folder.filePath(QStringLiteral("steps.txt"));
    form.TraceAction->trigger();
    ASSERT_NE(RunObserver, nullptr);
    form.Run.StepKey();         // inc r0
    form.Run.StepKey();         // br
    form.Run.StepButtonClick(); // inc r0, and the window closes
    form.ShowWindow();
    RunSteps(2);
    form.TraceAction->trigger();
    const QStringList lines = FileLines(chosen);
    ASSERT_EQ(lines.size(), 5) << lines.join('|').toStdString();
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(lines[i].startsWith(i % 2 == 0 ? "2000: 0A80" : "2002: 01FE")) << lines[i].toStdString();
    EXPECT_TRUE(lines[4].contains("r0=0003")) << lines[4].toStdString();
}

} // namespace
