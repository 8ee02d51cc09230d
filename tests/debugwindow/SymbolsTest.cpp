// The firmware's names in the debug window: rom.sym beside the settings file gives label lines in
// the listing and named targets, and the address fields take names; a malformed file is read as far
// as it is good with one warning, and without one everything is as it always was.
#include "DebugWindowFixture.h"

#include "host/Warning.h"

namespace {

constexpr uint16_t Nop = 0x00A0;

class DebugSymbols : public DebugWindow {
protected:
    QStringList warnings;

    void SetUp() override
    {
        DebugWindow::SetUp();
        SetWarningFunction([this](const QString& text) { warnings << text; });
        // 2000: inc r0   2002: inc r1; br 2002; jsr pc,2010; nop; nop   2010: nop
        PutWords(0x2000, {IncR0, IncR1, 0x01FE, 0x09F7, 0x0006, Nop, Nop, Nop, Nop});
        PC.SetWord(0x2002);
    }
    void TearDown() override
    {
        DebugWindow::TearDown();
        SetWarningFunction({});
    }

    void WriteSymbols(const QByteArray& text)
    {
        QFile file(Folder.filePath(QStringLiteral("rom.sym")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    void ShowAt(uint16_t start)
    {
        Show();
        Form->List.SetListOrigin(start);
        Settle();
    }
    static constexpr const char* GoodSymbols = "; symbols of test.s\n.radix 16\n2000 start\n2002 loop\n2010 print\n"
                                               "2100 buffer\n";
};

TEST_F(DebugSymbols, TheListingHasALabelLineBeforeEachLabelledAddressAndNamesTargets)
{
    WriteSymbols(GoodSymbols);
    ShowAt(0x2000);
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join(' ').toStdString();
    const QStringList lines = Lines(Form->ListPaintBox);
    ASSERT_GE(lines.size(), 9);
    EXPECT_EQ(lines.mid(0, 9), (QStringList{"start:", "2000: inc   r0", "loop:", "2002: inc   r1", "2004: br    loop",
                                            "2006: jsr   pc,print", "200A: nop", "200C: nop", "200E: nop"}));
    EXPECT_EQ(lines[9], "print:");

    // A label line stands for its instruction when running to the cursor, but opens no edit.
    EXPECT_EQ(Form->List.AddressOfLine(2), 0x2002);
    EXPECT_EQ(Form->List.AddressOfLine(3), 0x2002);
    ClickCell(Form->ListPaintBox, 8, 2);
    EXPECT_EQ(Form->Editing.EditMode, EditNone);
    ClickCell(Form->ListPaintBox, 8, 3);
    EXPECT_EQ(Form->Editing.EditMode, EditListInstruction);
    EXPECT_EQ(Form->Editing.EditTarget, 0x2002);
    Press(Qt::Key_Escape);

    // The label lines take room: the page ends sooner, and the listing still follows PC.
    PC.SetWord(0x2010);
    EXPECT_FALSE(Form->List.Shows(0x2010)) << "on the line after print:, below the last shown";
    Form->List.FollowPc();
    EXPECT_EQ(Form->List.ListStart, 0x2010);
    EXPECT_EQ(Lines(Form->ListPaintBox).mid(0, 2), (QStringList{"print:", "2010: nop"}));
}

TEST_F(DebugSymbols, TheAddressFieldsTakeNamesAndRefuseUnknownOnes)
{
    WriteSymbols(GoodSymbols);
    ShowAt(0x2000);
    TDebugForm& form = *Form;

    // The listing's first address.
    ClickCell(form.ListPaintBox, 0, 0);
    ASSERT_EQ(form.Editing.EditMode, EditListAddress);
    Enter("nowhere");
    EXPECT_EQ(form.Editing.EditMode, EditListAddress) << "an unknown name leaves the edit open";
    EXPECT_EQ(form.List.ListStart, 0x2000);
    form.ListEdit->selectAll();
    Enter("print");
    EXPECT_EQ(form.Editing.EditMode, EditNone);
    EXPECT_EQ(form.List.ListStart, 0x2010);
    // Digits are still a number; names keep their case, so "Print" is no name.
    ClickCell(form.ListPaintBox, 0, 0);
    Enter("2004");
    EXPECT_EQ(form.List.ListStart, 0x2004);
    ClickCell(form.ListPaintBox, 0, 0);
    Enter("Print");
    EXPECT_EQ(form.Editing.EditMode, EditListAddress);
    Press(Qt::Key_Escape);

    // The binary editor's first address.
    ClickCell(form.BinPaintBox, 0, 0);
    ASSERT_EQ(form.Editing.EditMode, EditBinAddress);
    Enter("buffer");
    EXPECT_EQ(form.Bin.BinStart, 0x2100);

    // The breakpoint: marked, run to, and kept as a name when the radix changes.
    QTest::mouseClick(form.BpEdit, Qt::LeftButton);
    Type("print");
    EXPECT_EQ(form.BpEdit->text(), "print") << "not turned to capitals";
    EXPECT_EQ(form.Run.BreakpointShown(), 0x2010);
    form.ChangeRadix(8);
    EXPECT_EQ(form.BpEdit->text(), "print");
    form.ChangeRadix(16);
    form.BpEdit->setText("no_such_label");
    EXPECT_EQ(form.Run.BreakpointShown(), -1);
    form.Run.BpButtonClick();
    EXPECT_TRUE(form.isVisible()) << "no run to an unknown name";
    EXPECT_EQ(BreakAddress, -1);
    form.BpEdit->setText("print");
    form.Run.BpButtonClick();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(BreakAddress, 0x2010);
}

TEST_F(DebugSymbols, AMalformedFileIsReadAsFarAsItIsGoodWithOneWarning)
{
    WriteSymbols("2000 start\nthis is no symbol\n2002 loop\n2004\n");
    ShowAt(0x2000);
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_EQ(warnings[0], "The symbol file rom.sym has 2 malformed lines, which were skipped.");
    EXPECT_EQ(Lines(Form->ListPaintBox).mid(0, 5),
              (QStringList{"start:", "2000: inc   r0", "loop:", "2002: inc   r1", "2004: br    loop"}));
}

TEST_F(DebugSymbols, WithoutSymbolsEverythingIsAsBefore)
{
    // A folder in place of the file: one warning and no names; no file at all: silence.
    QDir(Folder.path()).mkdir(QStringLiteral("rom.sym"));
    ShowAt(0x2000);
    EXPECT_EQ(warnings.size(), 1);
    EXPECT_TRUE(Form->Symbols.Empty());
    Form.reset();
    QDir(Folder.path()).rmdir(QStringLiteral("rom.sym"));
    warnings.clear();
    ShowAt(0x2000);
    EXPECT_TRUE(warnings.isEmpty());
    EXPECT_EQ(Lines(Form->ListPaintBox).mid(0, 4),
              (QStringList{"2000: inc   r0", "2002: inc   r1", "2004: br    2002", "2006: jsr   pc,2010"}));
    // The breakpoint field is a number field in capitals of WordDigits digits.
    QTest::mouseClick(Form->BpEdit, Qt::LeftButton);
    Type("2g0ab1");
    EXPECT_EQ(Form->BpEdit->text(), "20AB");
}

} // namespace
