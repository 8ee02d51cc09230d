// Not run by default: runs the demo firmware in the main window with the build's own rom.bin,
// face.bmp and digits.bmp, types on it, and writes pictures of the window for a look by eye into
// the folder named by PV27_SCREENSHOT_DIR (run with --gtest_also_run_disabled_tests).
#include "WorkFolder.h"

#include "keypad/KeyAreas.h"
#include "frontpanel/Main.h"

#include <QKeyEvent>

namespace {

class MainScreenshots : public WorkFolder {
protected:
    static void Hold(TMainForm& form, QEvent::Type type, const QString& text)
    {
        QKeyEvent event(type, 0, {}, 0, 0, 0, text);
        QApplication::sendEvent(&form, &event);
    }

    // Each key is held long enough for the firmware's polling to see it go down and up.
    static void Type(TMainForm& form, const QString& text)
    {
        for (QChar c : text) {
            Hold(form, QEvent::KeyPress, QString(c));
            QTest::qWait(80);
            Hold(form, QEvent::KeyRelease, QString(c));
            QTest::qWait(80);
        }
    }
};

TEST_F(MainScreenshots, DISABLED_DemoFirmware)
{
    const QString built = qEnvironmentVariable("PV27_BINARY_DIR") + "/assets/";
    for (const char* name : {"rom.bin", "face.bmp", "digits.bmp"})
        ASSERT_TRUE(QFile::copy(built + name, name)) << "no " << name << " in " << built.toStdString();
    const QString folder = qEnvironmentVariable("PV27_SCREENSHOT_DIR", QDir::tempPath());

    TMainForm form;
    form.show();
    QTest::qWait(1500);
    EXPECT_TRUE(Warnings.isEmpty()) << Warnings.join("; ").toStdString();
    form.grab().save(folder + "/pv27-ready.png");

    Type(form, QStringLiteral("12+3=4"));
    Type(form, QString::fromUtf16(u" привет!"));
    // A key of the face pressed with the mouse: the one the firmware shows as the digit 7.
    const KeyRectangle seven = KeyRectangleOf(16);
    const QPoint centre(seven.X + seven.Width / 2, seven.Y + seven.Height / 2);
    QTest::mousePress(&form, Qt::LeftButton, {}, centre);
    QTest::qWait(80);
    QTest::mouseRelease(&form, Qt::LeftButton, {}, centre);
    QTest::qWait(400);
    form.grab().save(folder + "/pv27-typed.png");

    const KeyRectangle halt = KeyRectangleOf(HaltKey);
    QTest::mouseClick(&form, Qt::LeftButton, {}, QPoint(halt.X + halt.Width / 2, halt.Y + halt.Height / 2));
    QTest::qWait(400);
    form.grab().save(folder + "/pv27-halt.png");
    Type(form, QStringLiteral("5"));
    QTest::qWait(400);
    form.grab().save(folder + "/pv27-resumed.png");
    form.close();
}

} // namespace
