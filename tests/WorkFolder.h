// A test that runs in a temporary current folder of its own, from a cleared machine, with the
// warnings recorded instead of shown.
#pragma once

#include "Privileges.h"
#include "core/Def.h"
#include "host/Warning.h"

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <initializer_list>
#include <functional>
#include <unistd.h>

// Runs the event loop until done() holds or timeoutMs passed; returns done().
inline bool WaitUntil(const std::function<bool()>& done, int timeoutMs = 5000)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < timeoutMs)
        QTest::qWait(1);
    return done();
}

class WorkFolder : public ::testing::Test {
protected:
    QTemporaryDir Folder;
    QString PreviousFolder;
    QStringList Warnings;

    void SetUp() override
    {
        ClearMachine();
        ASSERT_TRUE(Folder.isValid());
        PreviousFolder = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(Folder.path()));
        // Each test remembers the window's choices in a settings folder of its own.
        ASSERT_TRUE(QDir(Folder.path()).mkpath("config"));
        qputenv("XDG_CONFIG_HOME", (Folder.path() + "/config").toLocal8Bit());
        SetWarningFunction([this](const QString& text) { Warnings << text; });
    }

    void TearDown() override
    {
        SetWarningFunction({});
        QDir::setCurrent(PreviousFolder);
        QFile::setPermissions(Folder.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    // Copies the build's own files (rom.bin, rom.sym, the pictures) by name into folder.
    static void CopyBuiltFiles(std::initializer_list<const char*> names, const QString& folder = ".")
    {
        const QString built = qEnvironmentVariable("PV27_BINARY_DIR") + "/assets/";
        for (const char* name : names)
            ASSERT_TRUE(QFile::copy(built + name, folder + "/" + name)) << "no " << name << " in " << built.toStdString();
    }

    static void WriteFile(const QString& name, const QByteArray& bytes)
    {
        QFile file(name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }

    static QByteArray ReadFile(const QString& name)
    {
        QFile file(name);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    static QByteArray Pattern(int size, int offset)
    {
        QByteArray bytes(size, 0);
        for (int n = 0; n < size; ++n)
            bytes[n] = char((n * 7 + offset) ^ (n >> 8));
        return bytes;
    }

    // A picture whose every pixel tells its place: red x, green y, blue x + y (each mod 256).
    static QImage PlacePicture(int width, int height)
    {
        QImage image(width, height, QImage::Format_RGB32);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                image.setPixel(x, y, qRgb(x & 0xFF, y & 0xFF, (x + y) & 0xFF));
        return image;
    }

    static QByteArray BitmapBytes(const QImage& image)
    {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "BMP");
        return bytes;
    }
};
