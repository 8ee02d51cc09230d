// Not run by default: runs the demo firmware in the main window with the build's own rom.bin,
// face.bmp and digits.bmp, types on it, and writes pictures of the window for a look by eye into
// the folder named by PV27_SCREENSHOT_DIR (run with --gtest_also_run_disabled_tests): what the
// window adds, its menu, a held key, a tooltip, the keyboard map, the zooms and the About box. The
// menu, the tooltip and the About box are drawn by Qt's style; the window's own drawing is compared
// with golden pictures in tests/golden/.
#include "WorkFolder.h"

#include "keypad/KeyAreas.h"
#include "frontpanel/FaceOverlay.h"
#include "frontpanel/Main.h"
#include "frontpanel/MainMenu.h"

#include <QHelpEvent>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPainter>

namespace {

class MainScreenshots : public WorkFolder {
protected:
    static void Hold(TMainForm& form, QEvent::Type type, const QString& text)
    {
        QKeyEvent event(type, 0, {}, 0, 0, 0, text);
        QApplication::sendEvent(&form, &event);
    }

    void SetUp() override
    {
        WorkFolder::SetUp();
        CopyBuiltFiles({"rom.bin", "face.bmp", "digits.bmp"});
    }

    static QString ShotFolder() { return qEnvironmentVariable("PV27_SCREENSHOT_DIR", QDir::tempPath()); }

    // A top-level window drawn over the main window's picture where it stands on the screen.
    static QImage WithPopup(TMainForm& form, QWidget& popup)
    {
        QImage shot = form.grab().toImage();
        QPainter painter(&shot);
        painter.drawPixmap(popup.pos() - form.pos(), popup.grab());
        return shot;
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

TEST_F(MainScreenshots, DISABLED_WindowAdditions)
{
    const QString folder = ShotFolder();
    TMainForm form([] { return QList<QRect>{QRect(0, 0, 3840, 2160)}; }); // every zoom fits
    form.move(0, 0);
    form.show();
    QTest::qWait(1500);
    Type(form, QStringLiteral("1+2"));

    // The menu, opened over the letter keys, with a choice or two made.
    form.SetSpeed(4);
    form.SetKeyboardMapShown(false);
    form.OpenMenu(form.mapToGlobal(QPoint(430, 160)));
    QMenu& menu = form.Menu().Menu;
    ASSERT_TRUE(WaitUntil([&] { return menu.isVisible(); }));
    QTest::qWait(100);
    WithPopup(form, menu).save(folder + "/pv27-menu.png");
    menu.hide();
    form.SetSpeed(1);

    // A key held with the mouse, and a tooltip.
    const KeyRectangle seven = KeyRectangleOf(16);
    const QPoint centre(seven.X + seven.Width / 2, seven.Y + seven.Height / 2);
    QTest::mousePress(&form, Qt::LeftButton, {}, centre);
    QTest::qWait(100);
    form.grab().save(folder + "/pv27-pressed.png");
    QTest::mouseRelease(&form, Qt::LeftButton, {}, centre);
    QHelpEvent help(QEvent::ToolTip, centre, form.mapToGlobal(centre));
    QApplication::sendEvent(&form, &help);
    QTest::qWait(100);
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->inherits("QTipLabel"))
            WithPopup(form, *w).copy(0, 300, 500, 400).save(folder + "/pv27-tooltip.png");

    form.SetKeyboardMapShown(true);
    form.grab().save(folder + "/pv27-keymap.png");
    form.SetLatinLetters(true);
    form.grab().save(folder + "/pv27-keymap-latin.png");
    form.SetKeyboardMapShown(false);
    form.SetLatinLetters(false);

    for (int32_t zoom : {150, 200, 300}) {
        form.SetZoom(zoom);
        QTest::qWait(100);
        form.grab().save(folder + QStringLiteral("/pv27-zoom%1.png").arg(zoom));
    }
    form.SetZoom(100);

    form.Dialogs.Inform = [&](QWidget* parent, const QString& title, const QString& text) {
        QMessageBox box(QMessageBox::Information, title, text, QMessageBox::Ok, parent);
        box.show();
        QTest::qWait(100);
        box.grab().save(folder + "/pv27-about.png");
    };
    form.Menu().About->trigger();
    form.close();
}

} // namespace
