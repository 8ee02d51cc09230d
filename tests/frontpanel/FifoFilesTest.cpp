// Files of the window that are FIFOs with nobody on the other side: the start, the quick slots and
// the state commands never wait on them, warn, and leave them FIFOs. A face picture too small for
// the LCD and the keys is warned about and the built-in face drawn.
#include "FifoGuard.h"
#include "WindowMenuFixture.h"

#include "frontpanel/RunFiles.h"

namespace {

struct FifoAs {
    const char* File;
    std::function<void(TMainForm&)> Use; // after the start, which reads the file when it is one of its own
    QString Warning;                     // "" for none; ABS stands for the folder's absolute path
};

const QString NotRegular = QStringLiteral("It is a FIFO, not a regular file");

const FifoAs FifoCases[] = {
    {"rom.bin", {}, "Failed to load the file rom.bin"},
    {"ram.bin", {}, "Failed to load the file ram.bin"},
    {"face.bmp", {}, "Failed to load the file face.bmp\n" + NotRegular},
    {"digits.bmp", {}, "Failed to load the file digits.bmp\n" + NotRegular},
    {"pv27.ini", {}, "Failed to load the file pv27.ini\n" + NotRegular + "; the default settings are used."},
    {"quicksave.pv27state", [](TMainForm& form) { form.SaveSlot(1); },
     "Cannot save the state to ABS/quicksave.pv27state: " + NotRegular + "."},
    {"quicksave.pv27state", [](TMainForm& form) { form.LoadSlot(1); },
     "Cannot read the file ABS/quicksave.pv27state: " + NotRegular + "."},
    {"slot7.pv27state", [](TMainForm& form) { form.SaveSlot(7); },
     "Cannot save the state to ABS/slot7.pv27state: " + NotRegular + "."},
    {"slot7.pv27state", [](TMainForm& form) { form.LoadSlot(7); },
     "Cannot read the file ABS/slot7.pv27state: " + NotRegular + "."},
    // A slot's picture is only shown in the menu: read at the start and after a save, never waited on.
    {"slot4.png", [](TMainForm& form) { form.SaveSlot(5); }, ""},
};

} // namespace

TEST_F(WindowMenu, FifoAsAFileOfTheWindowIsNeverWaitedOn)
{
    for (const FifoAs& c : FifoCases) {
        SCOPED_TRACE(c.File);
        WriteFile("face.bmp", BitmapBytes(PlacePicture(FaceWidth, FaceHeight)));
        WriteFile("digits.bmp", BitmapBytes(PlacePicture(GlyphSheetWidth, GlyphSheetHeight)));
        WriteFile("rom.bin", CountingRom());
        QFile::remove(c.File);
        if (QString(c.File) == "slot4.png")
            WriteFile("slot4.pv27state", "not read until loaded");
        FifoGuard fifo(c.File);
        ASSERT_TRUE(fifo.Made());
        Warnings.clear();
        auto form = ShowForm();
        if (c.Use)
            c.Use(*form);
        EXPECT_FALSE(fifo.Waited());
        EXPECT_TRUE(fifo.StillAFifo());
        EXPECT_EQ(Warnings.join(" | ").toStdString(), QString(c.Warning).replace("ABS", QDir::currentPath()).toStdString());
        EXPECT_TRUE(form->isVisible());
        form->close();
        EXPECT_FALSE(fifo.Waited());
        QFile::remove(c.File);
    }
}

// Save state as and Load state to a FIFO chosen in the dialog, and a FIFO dropped as rom.bin.
TEST_F(WindowMenu, FifoChosenOrDroppedIsRefusedWithoutWaiting)
{
    FifoGuard fifo("chosen.pv27state");
    auto form = ShowForm();
    NextFile = QDir::current().absoluteFilePath("chosen.pv27state");
    form->AskSaveState();
    form->AskLoadState();
    EXPECT_EQ(Warnings.join(" | ").toStdString(), ("Cannot save the state to " + NextFile + ": " + NotRegular +
                                                   ". | Cannot read the file " + NextFile + ": " + NotRegular + ".")
                                                      .toStdString());
    EXPECT_EQ(ReplaceRunFile("chosen.pv27state", "rom.bin"), "Failed to load the file rom.bin: " + NotRegular);
    EXPECT_FALSE(fifo.Waited());
    EXPECT_TRUE(fifo.StillAFifo());
}

// The LCD, the watch and every key must lie inside the face picture; one that falls short is
// warned about with its size and the size it needs, and the built-in face is drawn instead.
TEST_F(WindowMenu, FaceTooSmallForTheLcdAndKeysTakesTheBuiltInFace)
{
    const QSize needed = FaceSizeNeeded();
    EXPECT_EQ(needed, QSize(734, 679)); // the right column of keys and the bottom row
    const QImage builtIn = QImage(":/pv27/face.bmp").convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(builtIn.isNull());
    const QSize cases[] = {{1, 1}, {needed.width() - 1, FaceHeight}, {FaceWidth, needed.height() - 1}, {400, 200}};
    for (const QSize size : cases) {
        SCOPED_TRACE(size.width());
        SCOPED_TRACE(size.height());
        WriteFile("face.bmp", BitmapBytes(PlacePicture(size.width(), size.height())));
        Warnings.clear();
        auto form = ShowForm();
        EXPECT_EQ(Warnings.join(" | ").toStdString(),
                  QStringLiteral("Failed to load the file face.bmp\nIt is %1 x %2 pixels; the window needs at least 734 x 679.")
                      .arg(size.width())
                      .arg(size.height())
                      .toStdString());
        EXPECT_EQ(form->Pictures.FaceBuffer.copy(0, 0, FaceWidth, FaceHeight), builtIn.copy(0, 0, FaceWidth, FaceHeight));
        EXPECT_EQ(form->Pictures.LcdBackground, builtIn.pixel(LcdBackgroundX, LcdBackgroundY));
        form->close();
    }
    // Just large enough is taken as it is.
    WriteFile("face.bmp", BitmapBytes(PlacePicture(needed.width(), needed.height())));
    Warnings.clear();
    auto form = ShowForm();
    EXPECT_TRUE(Warnings.isEmpty()) << Warnings.join("; ").toStdString();
    EXPECT_EQ(form->Pictures.FaceBuffer.size(), needed);
}
