// What the window adds to the device's input: paste text, held keys drawn pressed, key tooltips,
// the keyboard map and Latin letters typing Cyrillic.
#include "WindowMenuFixture.h"

#include "frontpanel/FaceOverlay.h"
#include "keypad/Keys.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QToolTip>

namespace {

// The keyboard key at each run-timer tick while a paste types, until it ends.
std::vector<int32_t> KeysPerTick(TMainForm& form, int maxTicks = 400)
{
    std::vector<int32_t> keys;
    for (int i = 0; i < maxTicks && form.Paste.Active(); ++i) {
        form.OnRunTimer();
        keys.push_back(KeyIndex2);
    }
    return keys;
}

TEST_F(WindowMenu, PasteTypesEachCharacterHeldAndReleasedThroughTheKeyboardPath)
{
    auto form = ShowForm();
    QGuiApplication::clipboard()->setText(QStringLiteral("1!\r\nЯ#"));
    ClickKey(form.get(), Qt::Key_V, Qt::ControlModifier, QString(QChar(0x16)));
    ASSERT_TRUE(form->Paste.Active());
    const std::vector<int32_t> keys = KeysPerTick(*form);
    // Each key down for the latch's minimum and up as long (KeyLatch.h): pressed at the start of
    // a tick, it is let go within the tick that completes the minimum.
    const int h = int(KeyLatch::MinHoldUnits / CpuSpeed);
    std::vector<int32_t> expected;
    for (int32_t key : {26, 48, 75, 72}) { // 1, ! (on the key of Zhe), Enter, Ya
        expected.insert(expected.end(), h - 1, key);
        expected.insert(expected.end(), h + 1, 0);
    }
    expected.push_back(0); // the tick at which the paste ends
    EXPECT_EQ(keys, expected);
    EXPECT_EQ(Memory[ShiftByteAddress] & 1, 1); // "!" set the shift byte as typing it does
    EXPECT_FALSE(form->Paste.Active());
    QApplication::processEvents();
    ASSERT_EQ(Informed.size(), 1); // "#" presses no key: counted in one message at the end
    EXPECT_TRUE(Informed[0].startsWith("1 character")) << Informed[0].toStdString();
}

TEST_F(WindowMenu, PasteWaitsWhileTheProcessorDoesNotRun)
{
    auto form = ShowForm();
    form->PasteText("12");
    form->SetPaused(true);
    form->OnRunTimer();
    EXPECT_EQ(KeyIndex2, 0);
    form->SetPaused(false);
    EmulationPaused = true; // the debug window is open
    form->OnRunTimer();
    EXPECT_EQ(KeyIndex2, 0);
    EmulationPaused = false;
    form->OnRunTimer();
    EXPECT_EQ(KeyIndex2, 26);
}

TEST_F(WindowMenu, EscapeOrAnyDeviceKeyStopsThePaste)
{
    auto form = ShowForm();
    form->PasteText("123456");
    for (int i = 0; i < 2; ++i)
        form->OnRunTimer();
    ASSERT_EQ(KeyIndex2, 26);
    SendKey(form.get(), QEvent::KeyPress, Qt::Key_Escape, {}, "\x1b");
    EXPECT_FALSE(form->Paste.Active());
    EXPECT_EQ(KeyIndex2, 0); // released, and Escape pressed no key of its own
    SendKey(form.get(), QEvent::KeyRelease, Qt::Key_Escape, {}, "\x1b");

    form->PasteText("123456");
    form->OnRunTimer();
    ClickKey(form.get(), Qt::Key_4, {}, "4");
    EXPECT_FALSE(form->Paste.Active());

    form->PasteText("123456");
    form->OnRunTimer();
    QTest::mousePress(form.get(), Qt::LeftButton, {}, KeyCentre(5));
    EXPECT_FALSE(form->Paste.Active());
    EXPECT_EQ(KeyIndex1, 5);
    EXPECT_EQ(KeyIndex2, 0);
    QTest::mouseRelease(form.get(), Qt::LeftButton, {}, KeyCentre(5));
    // A stopped paste types nothing more.
    for (int i = 0; i < 20; ++i)
        form->OnRunTimer();
    EXPECT_EQ(KeyIndex2, 0);
}

TEST_F(WindowMenu, PasteOfNothingTypeableSaysSo)
{
    auto form = ShowForm();
    form->PasteText(QStringLiteral("abc@&"));
    EXPECT_FALSE(form->Paste.Active());
    ASSERT_EQ(Informed.size(), 1);
    EXPECT_TRUE(Informed[0].startsWith("5 characters")) << Informed[0].toStdString();
    // With Latin letters typing Cyrillic, a, b and c type Ф, И and С.
    form->SetLatinLetters(true);
    form->PasteText(QStringLiteral("abc"));
    EXPECT_EQ(form->Paste.Count(), 3);
    form->OnRunTimer();
    EXPECT_EQ(KeyIndex2, Keys::KeyOfCharacter(0xD4));
}

// Each face pixel of a key's rectangle as the window shows it.
QImage Shown(TMainForm& form) { return form.grab().toImage().convertToFormat(QImage::Format_RGB32); }

TEST_F(WindowMenu, HeldKeysAreDrawnPressedUntilReleased)
{
    auto form = ShowForm();
    const QImage face = PlacePicture(FaceWidth, FaceHeight);
    const QImage before = Shown(*form);
    const auto darker = [&](const QImage& shown, int32_t key) {
        const QRect r = FaceKeyRect(key);
        const QPoint p = r.center();
        return qGray(shown.pixel(p)) < qGray(face.pixel(p)) - 20;
    };
    EXPECT_FALSE(darker(before, 16));

    QTest::mousePress(form.get(), Qt::LeftButton, {}, KeyCentre(16));
    EXPECT_EQ(form->ShownPressedKey(0), 16);
    EXPECT_TRUE(darker(Shown(*form), 16));
    QTest::mouseRelease(form.get(), Qt::LeftButton, {}, KeyCentre(16));
    EXPECT_EQ(form->ShownPressedKey(0), 0);
    EXPECT_EQ(Shown(*form), before);

    SendKey(form.get(), QEvent::KeyPress, Qt::Key_1, {}, "1");
    EXPECT_EQ(form->ShownPressedKey(1), 26);
    const QImage held = Shown(*form);
    EXPECT_TRUE(darker(held, 26));
    EXPECT_FALSE(darker(held, 16));
    // The picture itself is never drawn into.
    const QRect r = FaceKeyRect(26);
    EXPECT_EQ(form->Pictures.FaceBuffer.copy(r), face.copy(r));
    SendKey(form.get(), QEvent::KeyRelease, Qt::Key_1, {}, "1");
    EXPECT_EQ(Shown(*form), before);

    // A key pressed by the paste shows too, at any zoom.
    form->SetZoom(200);
    form->PasteText("1");
    for (int i = 0; i < 10 && KeyIndex2 == 0; ++i) // after the key's release has had its time
        form->OnRunTimer();
    form->OnRefreshTimer();
    const QImage zoomed = Shown(*form);
    const QPoint p = r.center() * 2;
    EXPECT_LT(qGray(zoomed.pixel(p)), qGray(face.pixel(r.center())) - 20);
}

TEST_F(WindowMenu, TooltipNamesTheKeyAndItsPcKey)
{
    auto form = ShowForm();
    EXPECT_EQ(KeyToolTip(26, false), QStringLiteral("1: types 1\nPC key: 1"));
    EXPECT_TRUE(KeyToolTip(7, false).endsWith("PC key: none (mouse only)"));
    // With Latin letters typing Cyrillic, the punctuation keys of the letters' places type letters
    // and no longer their own characters, except , . ; and ', which keep them and type their
    // letters with Alt; the number pad's still type theirs.
    struct Case {
        int32_t Key;
        const char *Off, *On;
    };
    // clang-format off
    const Case cases[] = {
        {51, "Й, $", "Й, $ / Q"}, {42, "Б, )", "Б, ) / Alt+,"}, {44, "Г, ,", "Г, , / U"},
        {53, "Л, ;", "Л, ; / K"}, {32, ".", "."},             {47, "Ё", "Ё / `"},
        {24, "*", "*"},           {71, "Ю", "Ю / Alt+."},     {48, "Ж, !", "Ж, ! / Alt+;"},
    };
    // clang-format on
    for (const Case& c : cases)
        for (bool on : {false, true})
            EXPECT_TRUE(KeyToolTip(c.Key, on).endsWith(QStringLiteral("PC key: ") + (on ? c.On : c.Off)))
                << KeyToolTip(c.Key, on).toStdString();
    EXPECT_TRUE(KeyToolTip(78, false).isEmpty());
    EXPECT_TRUE(KeyToolTip(NoFaceKey, false).isEmpty());

    form->SetZoom(150);
    QHelpEvent help(QEvent::ToolTip, KeyCentre(26, 1.5), form->mapToGlobal(KeyCentre(26, 1.5)));
    QApplication::sendEvent(form.get(), &help);
    EXPECT_EQ(QToolTip::text(), KeyToolTip(26, false));
    QToolTip::hideText();
}

TEST_F(WindowMenu, KeyboardMapIsDrawnOverTheFaceAndToggles)
{
    auto form = ShowForm();
    const QImage before = Shown(*form);
    ClickKey(form.get(), Qt::Key_F1);
    ASSERT_TRUE(form->KeyboardMapShown());
    EXPECT_TRUE(form->Menu().KeyboardMap->isChecked());
    const QImage map = Shown(*form);
    // Every face key is covered; the LCD is not.
    for (int32_t key = 1; key <= FaceKeyCount; ++key)
        EXPECT_NE(map.copy(FaceKeyRect(key)), before.copy(FaceKeyRect(key))) << key;
    EXPECT_EQ(map.copy(LcdX, LcdY, LcdWidth, LcdHeight), before.copy(LcdX, LcdY, LcdWidth, LcdHeight));
    EXPECT_EQ(form->Pictures.FaceBuffer.copy(FaceKeyRect(30)), PlacePicture(FaceWidth, FaceHeight).copy(FaceKeyRect(30)));
    form->Menu().KeyboardMap->trigger();
    EXPECT_FALSE(form->KeyboardMapShown());
    EXPECT_EQ(Shown(*form), before);
}

TEST_F(WindowMenu, LatinLettersTypeCyrillicOnlyWhenOn)
{
    auto form = ShowForm();
    struct Case {
        int QtKey;
        const char* Text;
        quint32 ScanCode;
        int32_t Off, On; // the keyboard key pressed with the choice off and on
        Qt::KeyboardModifiers Modifiers = {};
    };
    const Case cases[] = {
        {Qt::Key_Q, "q", 24, 0, 51}, // Й
        {Qt::Key_F, "F", 41, 0, 41}, // А
        // The characters a calculation needs keep their keys either way: ; , . and '
        {Qt::Key_Semicolon, ";", 47, 53, 53},
        {Qt::Key_Comma, ",", 59, 44, 44},
        {Qt::Key_Period, ".", 60, 32, 32},
        {Qt::Key_Apostrophe, "'", 48, 45, 45},
        // ... and their letters come with Alt: Ж, Б, Ю, Э
        {Qt::Key_Semicolon, ";", 47, 0, 48, Qt::AltModifier},
        {Qt::Key_Comma, ",", 59, 0, 42, Qt::AltModifier},
        {Qt::Key_Period, ".", 60, 0, 71, Qt::AltModifier},
        {Qt::Key_Apostrophe, "'", 48, 0, 70, Qt::AltModifier},
        {Qt::Key_QuoteLeft, "`", 49, 0, 47},    // Ё
        {Qt::Key_BracketRight, "]", 35, 0, 57}, // Ъ, on the key of П
        {Qt::Key_A, "a", 24, 0, 51},            // an 'a' at the place of Q (another Latin layout)
        {Qt::Key_Q, "q", 0, 0, 51},             // place unknown: by the character
        {Qt::Key_1, "1", 10, 26, 26},           // not one of the layout's places
    };
    for (bool on : {false, true}) {
        if (on)
            form->Menu().LatinLetters->trigger();
        EXPECT_EQ(form->Choices.LatinLetters, on);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.Text) + (on ? " on" : " off"));
            SendKey(form.get(), QEvent::KeyPress, c.QtKey, c.Modifiers, c.Text, c.ScanCode);
            EXPECT_EQ(KeyIndex2, on ? c.On : c.Off);
            SendKey(form.get(), QEvent::KeyRelease, c.QtKey, c.Modifiers, c.Text, c.ScanCode);
        }
    }
    // Ъ shares its key with П and asks for the second meaning through the shift byte.
    Memory[ShiftByteAddress] = 0;
    ClickKey(form.get(), Qt::Key_BracketRight, {}, "]", 35);
    EXPECT_EQ(Memory[ShiftByteAddress], 1);
    // A Cyrillic layout's own letters are left alone.
    SendKey(form.get(), QEvent::KeyPress, Qt::Key_Q, {}, QStringLiteral("й"), 24);
    EXPECT_EQ(KeyIndex2, 51);
    SendKey(form.get(), QEvent::KeyRelease, Qt::Key_Q, {}, QStringLiteral("й"), 24);
    // Ctrl+letter keeps its control code.
    SendKey(form.get(), QEvent::KeyPress, Qt::Key_N, Qt::ControlModifier, QString(QChar(0x0E)), 57);
    EXPECT_EQ(KeyIndex2, 2);
}

} // namespace
