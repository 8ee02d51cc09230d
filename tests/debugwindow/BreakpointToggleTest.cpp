// Breakpoints of the debugger's engine set from the listing: F2 on the line under the mouse pointer
// and a click in the listing's margin, marked in the listing.
#include "DebugWindowFixture.h"

#include <QCursor>

namespace {

class ListingBreakpoints : public DebugWindow {
protected:
    void SetUp() override
    {
        DebugWindow::SetUp();
        PutWords(0x2000, {IncR0, IncR0, IncR0, IncR0, IncR0, IncR0});
        PC.SetWord(0x2000);
        Show();
    }
    std::vector<uint16_t> Addresses() const
    {
        std::vector<uint16_t> addresses;
        for (const Breakpoint& b : Form->Engine().Breakpoints().All())
            addresses.push_back(b.Address);
        return addresses;
    }
};

TEST_F(ListingBreakpoints, F2TogglesTheBreakpointOnTheLineUnderThePointer)
{
    TDebugForm& form = *Form;
    const CharGrid grid(form.ListPaintBox);
    QCursor::setPos(form.ListPaintBox->mapToGlobal(QPoint(20, 2 * grid.Ch + 3)));
    QTest::keyClick(Focused(), Qt::Key_F2);
    EXPECT_EQ(Addresses(), std::vector<uint16_t>{0x2004});
    QTest::keyClick(Focused(), Qt::Key_F2);
    EXPECT_TRUE(Addresses().empty());
    // Nowhere near the listing and no edit open: nothing.
    QCursor::setPos(form.mapToGlobal(QPoint(2, form.height() - 2)));
    QTest::keyClick(Focused(), Qt::Key_F2);
    EXPECT_TRUE(Addresses().empty());
    EXPECT_EQ(form.ToggleBreakpointAction->shortcut(), QKeySequence(Qt::Key_F2));
}

TEST_F(ListingBreakpoints, AClickInTheMarginTogglesAndTheListingMarksIt)
{
    TDebugForm& form = *Form;
    const CharGrid grid(form.ListPaintBox);
    QTest::mouseClick(form.ListMarginBox, Qt::LeftButton, {}, QPoint(3, 3 * grid.Ch + 2));
    EXPECT_EQ(Addresses(), std::vector<uint16_t>{0x2006});
    // The line is marked as the breakpoint field's line is: its band shows in the picture.
    const QImage picture = form.ListPaintBox->grab().toImage();
    EXPECT_EQ(picture.pixelColor(picture.width() - 2, 3 * grid.Ch + 2), QColor(250, 196, 196));
    EXPECT_NE(picture.pixelColor(picture.width() - 2, 4 * grid.Ch + 2), QColor(250, 196, 196));
    const QImage margin = form.ListMarginBox->grab().toImage();
    EXPECT_EQ(margin.pixelColor(margin.width() / 2, 3 * grid.Ch + grid.Ch / 2).red(), 200);
    QTest::mouseClick(form.ListMarginBox, Qt::LeftButton, {}, QPoint(3, 3 * grid.Ch + 2));
    EXPECT_TRUE(Addresses().empty());
    // Below the last line: nothing.
    PC.SetWord(0x27FE);
    form.List.SetListOrigin(0x27FE);
    QTest::mouseClick(form.ListMarginBox, Qt::LeftButton, {}, QPoint(3, 5 * grid.Ch + 2));
    EXPECT_TRUE(Addresses().empty());
}

} // namespace
