// The marks of the listing: a band behind the line at PC and another behind the breakpoint's line,
// drawn without changing a character of the listing.
#include "DebugWindowFixture.h"

namespace {

class ListingMarks : public DebugWindow {
protected:
    void SetUp() override
    {
        DebugWindow::SetUp();
        PutWords(0x2000, {0x0A80, 0x15C0, 0x1234, 0x0A81, 0x0A82}); // inc r0; mov #1234,r0; inc r1; inc r2
        PC.SetWord(0x2002);
        Show();
        Form->List.SetListOrigin(0x2000);
        Settle();
    }

    // The colour at the right end of a line, where no character is drawn.
    QColor LineColor(int line)
    {
        const QImage picture = Form->ListPaintBox->grab().toImage();
        const CharGrid grid(Form->ListPaintBox);
        return picture.pixelColor(picture.width() - 4, line * grid.Ch + grid.Ch / 2);
    }
    QColor Background() { return Form->ListPaintBox->palette().color(QPalette::Window); }
};

TEST_F(ListingMarks, ThePcLineAndTheBreakpointLineHaveBandsOfTheirOwn)
{
    TDebugForm& form = *Form;
    const QStringList plain = Lines(form.ListPaintBox);
    const QColor pcBand = LineColor(1);
    EXPECT_NE(pcBand, Background());
    EXPECT_EQ(LineColor(0), Background());
    EXPECT_EQ(LineColor(2), Background());

    form.BpEdit->setText("2006");
    form.ListPaintBox->update();
    const QColor breakpointBand = LineColor(2);
    EXPECT_NE(breakpointBand, Background());
    EXPECT_NE(breakpointBand, pcBand);
    EXPECT_EQ(LineColor(1), pcBand);

    // The breakpoint typed is marked at once; on the PC line both marks show.
    QTest::mouseClick(form.BpEdit, Qt::LeftButton);
    form.BpEdit->selectAll();
    Type("2002");
    const QImage picture = form.ListPaintBox->grab().toImage();
    const CharGrid grid(form.ListPaintBox);
    EXPECT_EQ(picture.pixelColor(picture.width() - 4, grid.Ch + grid.Ch / 2), pcBand);
    EXPECT_EQ(picture.pixelColor(0, grid.Ch + grid.Ch / 2).red(), 200) << "the breakpoint's frame";
    EXPECT_EQ(LineColor(2), Background());

    // The marks change no character and no column.
    EXPECT_EQ(Lines(form.ListPaintBox), plain);
    // Readable: the text's colour stands well apart from both bands.
    const QColor text = form.ListPaintBox->palette().color(QPalette::WindowText);
    for (const QColor& band : {pcBand, breakpointBand})
        EXPECT_GT(std::abs(band.lightness() - text.lightness()), 150);
}

TEST_F(ListingMarks, AnEmptyBreakpointFieldMarksNothingAndTheMarksFollowPc)
{
    TDebugForm& form = *Form;
    form.BpEdit->setText("");
    PC.SetWord(0x2008);
    form.ListPaintBox->update();
    EXPECT_NE(LineColor(3), Background());
    EXPECT_EQ(LineColor(0), Background());
    EXPECT_EQ(LineColor(1), Background());
}

} // namespace
