// The main window's input and refresh wiring, driven by Qt's own events: the mouse on the face, the
// PC keyboard, both ways of closing, and a firmware's display writes reaching the screen.
#include "PersonPace.h"
#include "WorkFolder.h"

#include "core/Keyboard.h"
#include "keypad/KeyAreas.h"
#include "keypad/Keys.h"
#include "frontpanel/Main.h"
#include "host/Clock.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QWindow>
#include <initializer_list>
#include <memory>

namespace {

constexpr uint16_t ProgramAddress = 0x0200;
constexpr uint16_t BranchToItself = 0x01FF;          // BR .
constexpr uint16_t MovbImmediateToAbsolute = 0x95DF; // MOVB #n, @#address

// Records the rectangles of the paint events a widget receives.
class PaintRecorder : public QObject {
public:
    QList<QRect> Areas;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            Areas << static_cast<QPaintEvent*>(event)->rect();
        return false;
    }
};

class MainInput : public WorkFolder {
protected:
    void TearDown() override
    {
        SetClockSource({});
        WorkFolder::TearDown();
    }

    // The pictures with every pixel telling its place, and a ROM that runs program from 0x0200.
    void WriteDeviceFiles(std::initializer_list<uint16_t> program = {BranchToItself})
    {
        WriteFile("face.bmp", BitmapBytes(PlacePicture(FaceWidth, FaceHeight)));
        WriteFile("digits.bmp", BitmapBytes(PlacePicture(GlyphSheetWidth, GlyphSheetHeight)));
        QByteArray rom(ProgramAddress + 2 * int(program.size()), 0);
        rom[0] = char(ProgramAddress & 0xFF), rom[1] = char(ProgramAddress >> 8);
        rom[2] = char(0xE0); // PSW 0x00E0
        int at = ProgramAddress;
        for (uint16_t word : program) {
            rom[at++] = char(word & 0xFF);
            rom[at++] = char(word >> 8);
        }
        WriteFile("rom.bin", rom);
    }

    // The window shown, with the processor and the timers still, so that only the test acts.
    std::unique_ptr<TMainForm> ShowStillForm()
    {
        auto form = std::make_unique<TMainForm>();
        form->EndProgram = [this] { ++EndProgramCalls; };
        form->show();
        form->RunTimer.SetEnabled(false);
        form->RefreshTimer.stop();
        form->CursorTimer.stop();
        form->WatchTimer.stop();
        return form;
    }

    static QPoint Centre(int32_t key)
    {
        const KeyRectangle r = KeyRectangleOf(key);
        return {r.X + r.Width / 2, r.Y + r.Height / 2};
    }

    static uint16_t Port() { return ReadKeyboardPort().Word(); }

    // One key event as the platform gives it, with its text, physical key and repeat flag.
    static void SendKey(QWidget* widget, QEvent::Type type, int qtKey, const QString& text, quint32 scanCode,
                        bool autoRepeat = false, Qt::KeyboardModifiers modifiers = {})
    {
        QKeyEvent event(type, qtKey, modifiers, scanCode, 0, 0, text, autoRepeat);
        QApplication::sendEvent(widget, &event);
    }

    int EndProgramCalls = 0;
    std::unique_ptr<PersonPace> Pace = std::make_unique<PersonPace>();
};

TEST_F(MainInput, PressesFindTheKeysOfTheFace)
{
    WriteDeviceFiles();
    auto form = ShowStillForm();
    struct Case {
        QPoint At;
        int32_t Key; // 0: no key, the window follows the pointer
    };
    // clang-format off
    const Case cases[] = {
        {{53, 335}, 1},  {{92, 354}, 1},   {{93, 335}, 0},  {{369, 440}, 0}, {{117, 436}, 12},
        {{419, 153}, 36}, {{675, 601}, 75}, {{474, 67}, 76}, {{675, 116}, 77}, {{5, 5}, 0},
    };
    // clang-format on
    for (const Case& c : cases) {
        const QPoint start = form->pos();
        QTest::mousePress(form.get(), Qt::LeftButton, {}, c.At);
        EXPECT_EQ(KeyIndex1, c.Key) << "at (" << c.At.x() << ", " << c.At.y() << ")";
        EXPECT_EQ(form->FollowingPointer(), c.Key == 0) << "at (" << c.At.x() << ", " << c.At.y() << ")";
        // Released off the key, so that the close key does not close the window.
        QTest::mouseRelease(form.get(), Qt::LeftButton, {}, QPoint(5, 5));
        EXPECT_EQ(KeyIndex1, 0);
        EXPECT_FALSE(form->FollowingPointer());
        EXPECT_EQ(form->pos(), start);
    }
    EXPECT_FALSE(HaltRequest);
    // Only the left button presses keys.
    QTest::mousePress(form.get(), Qt::RightButton, {}, Centre(5));
    EXPECT_EQ(KeyIndex1, 0);
    EXPECT_FALSE(form->FollowingPointer());
    QTest::mouseRelease(form.get(), Qt::RightButton, {}, Centre(5));
    QTest::mousePress(form.get(), Qt::RightButton, {}, Centre(CloseKey));
    QTest::mouseRelease(form.get(), Qt::RightButton, {}, Centre(CloseKey));
    EXPECT_FALSE(form->Closed());
}

TEST_F(MainInput, PositionsBetweenPixelsCountAsThePixelTheyAreIn)
{
    WriteDeviceFiles();
    auto form = ShowStillForm();
    // At a scale factor of 1.5 the pointer reports fractions of a logical pixel.
    for (const auto& [x, key] : {std::pair{92.9, 1}, {93.0, 0}, {52.9, 0}, {53.4, 1}}) {
        const QPointF at(x, 354.6);
        QMouseEvent press(QEvent::MouseButtonPress, at, form->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, {});
        QApplication::sendEvent(form.get(), &press);
        EXPECT_EQ(KeyIndex1, key) << "x " << x;
        QMouseEvent release(QEvent::MouseButtonRelease, at, form->mapToGlobal(at), Qt::LeftButton, Qt::NoButton, {});
        QApplication::sendEvent(form.get(), &release);
    }
}

TEST_F(MainInput, HaltAndCloseKeysActOnlyWhenReleasedOverThem)
{
    WriteDeviceFiles();
    auto form = ShowStillForm();
    const QPoint outside = Centre(CloseKey) + QPoint(60, 0);

    for (int32_t key : {HaltKey, CloseKey}) {
        // Moved off the key while held: let go at once, and not pressed again on coming back.
        QTest::mousePress(form.get(), Qt::LeftButton, {}, Centre(key));
        EXPECT_EQ(KeyIndex1, key);
        QTest::mouseMove(form.get(), outside);
        EXPECT_EQ(KeyIndex1, 0);
        QTest::mouseMove(form.get(), Centre(key));
        EXPECT_EQ(KeyIndex1, 0);
        QTest::mouseRelease(form.get(), Qt::LeftButton, {}, Centre(key));

        // Released somewhere else with no move reported before the release.
        QTest::mousePress(form.get(), Qt::LeftButton, {}, Centre(key));
        QTest::mouseRelease(form.get(), Qt::LeftButton, {}, outside);
        EXPECT_EQ(KeyIndex1, 0);
    }
    EXPECT_FALSE(HaltRequest);
    EXPECT_FALSE(form->Closed());

    QTest::mouseClick(form.get(), Qt::LeftButton, {}, Centre(HaltKey));
    EXPECT_TRUE(HaltRequest);
    EXPECT_FALSE(form->Closed());
}

TEST_F(MainInput, BothClosePathsTakeTheSameCloseSequence)
{
    const std::pair<const char*, std::function<void(TMainForm&)>> paths[] = {
        {"host close command", [](TMainForm& form) { form.windowHandle()->close(); }},
        {"close key", [](TMainForm& form) { QTest::mouseClick(&form, Qt::LeftButton, {}, Centre(CloseKey)); }},
    };
    for (const auto& [name, closeWindow] : paths) {
        WriteDeviceFiles();
        QFile::remove("ram.bin");
        EndProgramCalls = 0;
        auto form = std::make_unique<TMainForm>();
        form->EndProgram = [this] { ++EndProgramCalls; };
        form->show();
        std::memset(Memory + RomEnd, 0x5A, 2048);
        closeWindow(*form);
        EXPECT_TRUE(form->Closed()) << name;
        EXPECT_FALSE(form->isVisible()) << name;
        EXPECT_TRUE(EmulationPaused) << name;
        EXPECT_FALSE(form->RunTimer.Enabled()) << name;
        EXPECT_FALSE(form->RefreshTimer.isActive()) << name;
        EXPECT_FALSE(form->CursorTimer.isActive()) << name;
        EXPECT_FALSE(form->WatchTimer.isActive()) << name;
        EXPECT_EQ(ReadFile("ram.bin"), QByteArray(2048, 0x5A)) << name;
        EXPECT_TRUE(form->Pictures.FaceBuffer.isNull()) << name;
        EXPECT_EQ(EndProgramCalls, 1) << name;
    }
}

TEST_F(MainInput, TypedCharactersPressTheirKeysAndSetTheShiftByte)
{
    WriteDeviceFiles();
    auto form = ShowStillForm();
    Memory[ShiftByteAddress] = 0x80;

    QTest::keyPress(form.get(), '1');
    EXPECT_EQ(KeyIndex2, 26);
    QTest::keyRelease(form.get(), '1');
    EXPECT_EQ(KeyIndex2, 0);
    EXPECT_EQ(Memory[ShiftByteAddress], 0x80);

    QTest::keyPress(form.get(), '!');
    EXPECT_EQ(KeyIndex2, 48);
    EXPECT_EQ(Memory[ShiftByteAddress], 0x81);
    QTest::keyRelease(form.get(), '!');
    EXPECT_EQ(KeyIndex2, 0);
    EXPECT_EQ(Memory[ShiftByteAddress], 0x81); // left for the firmware to clear

    // "#" and "&" have no key: typed while another key is held, they let it go.
    for (char c : {'#', '&'}) {
        QTest::keyPress(form.get(), '5');
        ASSERT_EQ(KeyIndex2, 22);
        QTest::keyPress(form.get(), c);
        EXPECT_EQ(KeyIndex2, 0) << c;
        QTest::keyRelease(form.get(), c);
        QTest::keyRelease(form.get(), '5');
    }
    // A Latin letter presses nothing and leaves a held key as it is.
    QTest::keyPress(form.get(), '5');
    QTest::keyPress(form.get(), 'q');
    EXPECT_EQ(KeyIndex2, 22);
    QTest::keyRelease(form.get(), 'q');
    EXPECT_EQ(KeyIndex2, 0); // releasing either lets both go
    QTest::keyRelease(form.get(), '5');
}

TEST_F(MainInput, CyrillicLettersPressTheirKeys)
{
    WriteDeviceFiles();
    auto form = ShowStillForm();
    struct Case {
        int QtKey;
        const char16_t* Text;
        quint32 ScanCode; // the physical key of a common Cyrillic layout (X11 key codes)
        int32_t Key;
    };
    // clang-format off
    const Case cases[] = {
        {0x0416, u"ж", 47, 48}, {0x0416, u"Ж", 47, 48}, {0x042F, u"я", 52, 72},
        {0x0401, u"ё", 49, 47}, {0x042A, u"ъ", 35, 57},
    };
    // clang-format on
    for (const Case& c : cases) {
        const QString text = QString::fromUtf16(c.Text);
        SendKey(form.get(), QEvent::KeyPress, c.QtKey, text, c.ScanCode);
        EXPECT_EQ(KeyIndex2, c.Key) << text.toStdString();
        SendKey(form.get(), QEvent::KeyRelease, c.QtKey, text, c.ScanCode);
        EXPECT_EQ(KeyIndex2, 0) << text.toStdString();
    }
}

TEST_F(MainInput, ArrowKeysWithAndWithoutCtrl)
{
    WriteDeviceFiles();
    auto form = ShowStillForm();
    struct Case {
        Qt::Key QtKey;
        int32_t Plain, WithCtrl; // Plain 0: the key leaves KeyIndex2 as it was
    };
    // clang-format off
    const Case cases[] = {
        {Qt::Key_Left, 4, 9}, {Qt::Key_Right, 5, 10}, {Qt::Key_Up, 0, 3}, {Qt::Key_Down, 0, 8},
    };
    // clang-format on
    for (const Case& c : cases) {
        KeyIndex2 = 33;
        QTest::keyPress(form.get(), c.QtKey);
        EXPECT_EQ(KeyIndex2, c.Plain ? c.Plain : 33) << c.QtKey;
        QTest::keyRelease(form.get(), c.QtKey);
        QTest::keyPress(form.get(), c.QtKey, Qt::ControlModifier);
        EXPECT_EQ(KeyIndex2, c.WithCtrl) << c.QtKey;
        QTest::keyRelease(form.get(), c.QtKey, Qt::ControlModifier);
        EXPECT_EQ(KeyIndex2, 0) << c.QtKey;
    }
}

TEST_F(MainInput, HeldKeyStaysHeldThroughAutoRepeat)
{
    WriteDeviceFiles();
    auto form = ShowStillForm();
    constexpr quint32 KeyFive = 14, KeyLeft = 113; // X11 key codes
    for (const auto& [qtKey, text, scanCode, key] :
         {std::tuple{int(Qt::Key_5), QStringLiteral("5"), KeyFive, 22}, {int(Qt::Key_Left), QString(), KeyLeft, 4}}) {
        SendKey(form.get(), QEvent::KeyPress, qtKey, text, scanCode);
        ASSERT_EQ(KeyIndex2, key);
        // X11 repeats a held key as a release and a press, both marked as repeats.
        for (int n = 0; n < 3; ++n) {
            SendKey(form.get(), QEvent::KeyRelease, qtKey, text, scanCode, true);
            EXPECT_EQ(KeyIndex2, key);
            SendKey(form.get(), QEvent::KeyPress, qtKey, text, scanCode, true);
            EXPECT_EQ(KeyIndex2, key);
        }
        SendKey(form.get(), QEvent::KeyRelease, qtKey, text, scanCode);
        EXPECT_EQ(KeyIndex2, 0);
    }
}

TEST_F(MainInput, MouseKeyAndKeyboardKeyReachThePortTogether)
{
    WriteDeviceFiles();
    auto form = ShowStillForm();
    QTest::mousePress(form.get(), Qt::LeftButton, {}, Centre(5));
    QTest::keyPress(form.get(), '4');
    EXPECT_EQ(KeyIndex1, 5);
    EXPECT_EQ(KeyIndex2, 21);
    EXPECT_EQ(Port(), KeyTable[5] | KeyTable[21]);
    QTest::keyRelease(form.get(), '4');
    EXPECT_EQ(Port(), KeyTable[5]);
    QTest::keyPress(form.get(), '4');
    QTest::mouseRelease(form.get(), Qt::LeftButton, {}, Centre(5));
    EXPECT_EQ(Port(), KeyTable[21]);
    QTest::keyRelease(form.get(), '4');
    EXPECT_EQ(Port(), 0);
}

TEST_F(MainInput, LosingActivationLetsBothKeysGo)
{
    WriteDeviceFiles();
    auto form = ShowStillForm();
    QWidget other;
    other.show();
    form->activateWindow();
    if (!WaitUntil([&] { return form->isActiveWindow(); }, 1000))
        GTEST_SKIP() << "this platform does not activate windows";
    QTest::mousePress(form.get(), Qt::LeftButton, {}, Centre(5));
    QTest::keyPress(form.get(), '4');
    ASSERT_EQ(Port(), KeyTable[5] | KeyTable[21]);
    other.activateWindow();
    ASSERT_TRUE(WaitUntil([&] { return !form->isActiveWindow(); }, 1000));
    EXPECT_EQ(KeyIndex1, 0);
    EXPECT_EQ(KeyIndex2, 0);
    EXPECT_EQ(Port(), 0);
}

TEST_F(MainInput, FirmwareDisplayWritesReachTheScreenWithinOneRefresh)
{
    constexpr uint16_t CellOneTopRow = 0x80 + 9, FirstIndicatorByte = 0x80, FirstDigitByte = 0x80 + 0x38;
    // clang-format off
    WriteDeviceFiles({
        MovbImmediateToAbsolute, 0x1F, CellOneTopRow,     // all five dots of cell 1's top row
        MovbImmediateToAbsolute, 0x01, FirstIndicatorByte, // the indicator at (2, 10)
        MovbImmediateToAbsolute, 0x02, FirstDigitByte,     // segment a of the first digit
        BranchToItself,
    });
    // clang-format on
    auto form = ShowStillForm();
    form->LcdDisplay.CursorPhase = 0;
    const FacePictures& p = form->Pictures;
    const QImage face = PlacePicture(FaceWidth, FaceHeight);
    PaintRecorder paints;
    form->installEventFilter(&paints);

    // A paint of the whole window shows the LCD as drawn (the show asked for one); a paint of
    // another part does not.
    EXPECT_TRUE(form->LcdDisplay.LcdChanged);
    ASSERT_TRUE(WaitUntil([&] { return !paints.Areas.isEmpty(); }));
    EXPECT_FALSE(form->LcdDisplay.LcdChanged);
    form->LcdDisplay.LcdChanged = true;
    paints.Areas.clear();
    form->RepaintWatch();
    ASSERT_TRUE(WaitUntil([&] { return !paints.Areas.isEmpty(); }));
    EXPECT_TRUE(form->LcdDisplay.LcdChanged);
    form->update();
    EXPECT_TRUE(WaitUntil([&] { return !form->LcdDisplay.LcdChanged; }));

    // The first refresh after the show brings the blank LCD to the screen.
    paints.Areas.clear();
    form->OnRefreshTimer();
    ASSERT_TRUE(WaitUntil([&] { return !paints.Areas.isEmpty(); }));
    paints.Areas.clear();

    form->OnRunTimer();
    ASSERT_EQ(DisplayRam[9], 0x1F);
    form->OnRefreshTimer();
    for (int bit = 0; bit < 5; ++bit) {
        EXPECT_EQ(p.LcdBuffer.pixel(22 + 3 * bit, 32), qRgb(0, 0, 0)) << bit;
        EXPECT_EQ(p.LcdBuffer.pixel(22 + 3 * bit + 1, 34), qRgb(0, 0, 0)) << bit;
    }
    EXPECT_EQ(p.LcdBuffer.pixel(24, 32), p.LcdBackground); // the gap between two dots
    EXPECT_EQ(p.LcdBuffer.pixel(22, 36), p.LcdBackground); // the next row
    EXPECT_EQ(p.LcdBuffer.pixel(2, 10), face.pixel(LcdX + 2, LcdY + 10));
    EXPECT_EQ(p.LcdBuffer.pixel(153, 0), PlacePicture(GlyphSheetWidth, GlyphSheetHeight).pixel(75, 44)); // upper[1]
    ASSERT_TRUE(WaitUntil([&] { return !paints.Areas.isEmpty(); }));
    EXPECT_TRUE(paints.Areas.first().contains(QRect(LcdX, LcdY, LcdWidth, LcdHeight)));
    EXPECT_EQ(p.FaceBuffer.pixel(LcdX + 22, LcdY + 32), qRgb(0, 0, 0));
    EXPECT_FALSE(form->LcdDisplay.LcdChanged);

    // An idle refresh draws nothing and asks for no paint.
    paints.Areas.clear();
    const qint64 lcdKey = p.LcdBuffer.cacheKey();
    form->OnRunTimer();
    form->OnRefreshTimer();
    QTest::qWait(50);
    EXPECT_TRUE(paints.Areas.isEmpty());
    EXPECT_EQ(p.LcdBuffer.cacheKey(), lcdKey);

    // The cursor's phase shows at the next refresh: a block on cell 0.
    form->OnCursorTimer();
    form->OnRefreshTimer();
    EXPECT_EQ(p.LcdBuffer.pixel(0, 32), qRgb(0, 0, 0));
    const QImage shown = form->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(shown.pixel(LcdX, LcdY + 32), qRgb(0, 0, 0));
    EXPECT_EQ(shown.pixel(LcdX + 22, LcdY + 32), qRgb(0, 0, 0));
    EXPECT_EQ(shown.pixel(LcdX + 2, LcdY + 10), face.pixel(LcdX + 2, LcdY + 10));
}

TEST_F(MainInput, WatchReachesTheScreenOnlyWhenItChanged)
{
    WriteDeviceFiles();
    ClockReading now{2007, 3, 5, 9, 5, 7, 100, 2};
    SetClockSource([&] { return now; });
    auto form = ShowStillForm();
    PaintRecorder paints;
    QTest::qWait(20);
    form->installEventFilter(&paints);

    form->OnWatchTimer();
    ASSERT_TRUE(WaitUntil([&] { return !paints.Areas.isEmpty(); }));
    EXPECT_TRUE(paints.Areas.first().contains(QRect(WatchX, WatchY, WatchWidth, WatchHeight)));
    EXPECT_EQ(form->WatchDisplay.LargeDigits[1], 9);

    paints.Areas.clear();
    form->OnWatchTimer();
    QTest::qWait(50);
    EXPECT_TRUE(paints.Areas.isEmpty());

    now.Second = 8;
    form->OnWatchTimer();
    EXPECT_TRUE(WaitUntil([&] { return !paints.Areas.isEmpty(); }));
    EXPECT_EQ(form->WatchDisplay.SmallDigits[1], 8);
}

} // namespace
