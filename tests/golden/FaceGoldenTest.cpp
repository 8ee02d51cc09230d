// The device window as it draws itself, compared with golden pictures: the face at 100 and 200 %,
// a key held, the keyboard map, and the LCD after power-on, with a line typed, its result and an
// error.
#include "GoldenWindow.h"

#include "keypad/KeyAreas.h"

namespace {

using FaceGolden = GoldenWindow;

TEST_F(FaceGolden, TheFaceAt100And200Percent)
{
    EXPECT_TRUE(MatchesGolden(Window(), "face-100"));
    EXPECT_TRUE(MatchesGolden(LcdAt2x(), "lcd-greeting"));
    form->SetZoom(200);
    EXPECT_TRUE(MatchesGolden(Window(), "face-200"));
}

TEST_F(FaceGolden, AKeyHeldWithTheMouseAndTheKeyboardMap)
{
    const KeyRectangle seven = KeyRectangleOf(16);
    const QPoint centre(seven.X + seven.Width / 2, seven.Y + seven.Height / 2);
    QTest::mousePress(form.get(), Qt::LeftButton, {}, centre);
    Run(HoldSlices);
    EXPECT_TRUE(MatchesGolden(Window(), "face-key-held"));
    QTest::mouseRelease(form.get(), Qt::LeftButton, {}, centre);
    Run(HoldSlices);

    form->SetKeyboardMapShown(true);
    EXPECT_TRUE(MatchesGolden(Window(), "face-keyboard-map"));
}

TEST_F(FaceGolden, TheLcdWithALineItsResultAndAnError)
{
    Type("12+3*4");
    EXPECT_TRUE(MatchesGolden(LcdAt2x(), "lcd-typed"));
    Press(Qt::Key_Return);
    Run(ComputeSlices);
    ASSERT_EQ(firmware::Text(), "          24");
    EXPECT_TRUE(MatchesGolden(LcdAt2x(), "lcd-result"));

    Type("1/0");
    Press(Qt::Key_Return);
    Run(ComputeSlices);
    EXPECT_TRUE(MatchesGolden(LcdAt2x(), "lcd-error"));
}

} // namespace
