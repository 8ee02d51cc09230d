// A shown main window for the tests of its context menu and what it offers: a ROM whose program
// counts in R0 (INC R0; BR back), the window's timers stopped so that a test drives every tick, and
// the dialogs replaced by recorders.
#pragma once

#include "PersonPace.h"
#include "WorkFolder.h"

#include "frontpanel/Main.h"
#include "frontpanel/MainMenu.h"
#include "frontpanel/PictureFiles.h"
#include "keypad/KeyAreas.h"

#include <QApplication>
#include <QKeyEvent>
#include <memory>

class WindowMenu : public WorkFolder {
protected:
    static constexpr uint16_t LoopAddress = 0x0200;

    void SetUp() override
    {
        WorkFolder::SetUp();
        WriteFile("face.bmp", BitmapBytes(PlacePicture(FaceWidth, FaceHeight)));
        WriteFile("digits.bmp", BitmapBytes(PlacePicture(GlyphSheetWidth, GlyphSheetHeight)));
        WriteFile("rom.bin", CountingRom());
    }

    static QByteArray CountingRom()
    {
        QByteArray rom(LoopAddress + 4, 0);
        rom[0] = char(LoopAddress & 0xFF), rom[1] = char(LoopAddress >> 8);
        rom[2] = char(0xE0);
        rom[LoopAddress] = char(0x80), rom[LoopAddress + 1] = char(0x0A);     // inc r0
        rom[LoopAddress + 2] = char(0xFE), rom[LoopAddress + 3] = char(0x01); // br .-2
        return rom;
    }

    // A screen large enough for every zoom unless a test says otherwise.
    QList<QRect> Screens{QRect(0, 0, 3840, 2160)};

    std::unique_ptr<TMainForm> ShowForm()
    {
        auto form = std::make_unique<TMainForm>([this] { return Screens; });
        form->EndProgram = [this] { ++EndProgramCalls; };
        form->Dialogs.OpenFile = [this](QWidget*, const QString& title, const QString&) {
            Asked << title;
            return NextFile;
        };
        form->Dialogs.SaveFile = [this](QWidget*, const QString& title, const QString&, const QString&) {
            Asked << title;
            return NextFile;
        };
        form->Dialogs.Confirm = [this](QWidget*, const QString& question) {
            Asked << question;
            return ConfirmAnswer;
        };
        form->Dialogs.Inform = [this](QWidget*, const QString&, const QString& text) { Informed << text; };
        form->show();
        // The test drives every tick itself.
        form->RunTimer.SetEnabled(false);
        form->RefreshTimer.stop();
        form->CursorTimer.stop();
        form->WatchTimer.stop();
        return form;
    }

    static void SendKey(QWidget* widget, QEvent::Type type, int qtKey, Qt::KeyboardModifiers modifiers = {},
                        const QString& text = {}, quint32 scanCode = 0)
    {
        QKeyEvent event(type, qtKey, modifiers, scanCode, 0, 0, text);
        QApplication::sendEvent(widget, &event);
    }
    static void ClickKey(QWidget* widget, int qtKey, Qt::KeyboardModifiers modifiers = {}, const QString& text = {},
                         quint32 scanCode = 0)
    {
        SendKey(widget, QEvent::KeyPress, qtKey, modifiers, text, scanCode);
        SendKey(widget, QEvent::KeyRelease, qtKey, modifiers, text, scanCode);
    }

    static QPoint KeyCentre(int32_t key, qreal scale = 1)
    {
        const KeyRectangle r = KeyRectangleOf(key);
        return QPoint(int((r.X + r.Width / 2) * scale), int((r.Y + r.Height / 2) * scale));
    }

    QString NextFile;
    bool ConfirmAnswer = false;
    QStringList Asked;
    QStringList Informed;
    int EndProgramCalls = 0;
    std::unique_ptr<PersonPace> Pace = std::make_unique<PersonPace>();
};
