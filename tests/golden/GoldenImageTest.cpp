// The comparison itself: a picture that matches passes, one that differs fails saying where and
// leaves the drawn picture and the differences for a look, a missing golden picture fails, and the
// switch writes the golden picture instead.
#include "GoldenImage.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gmock/gmock.h>

namespace {

// Gives each test a temporary folder of its own with one golden picture, face, in it, so that no
// test sees another's files or the real golden pictures.
class GoldenImageTest : public ::testing::Test {
protected:
    QTemporaryDir Folder;
    // Built from Folder, which must therefore stay declared above it; Write keeps its false until
    // a test sets it.
    GoldenFolders Folders{Folder.filePath("golden"), Folder.filePath("mismatch")};

    // Red grows with x and green with y, so each pixel of the 3 x 2 picture has its own colour:
    // (2, 1) is 80, 90, 200, or #ff505ac8.
    static QImage Picture(int width = 3, int height = 2)
    {
        QImage image(width, height, QImage::Format_RGB32);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                image.setPixel(x, y, qRgb(40 * x, 90 * y, 200));
        return image;
    }

    void SetUp() override
    {
        ASSERT_TRUE(Folder.isValid());
        // Only the golden folder is made here, since saving doesn't create folders; the mismatch
        // folder is left to MatchesGolden.
        ASSERT_TRUE(QDir(Folder.path()).mkdir("golden"));
        ASSERT_TRUE(Picture().save(Folders.Golden + "/face.png"));
    }
};

TEST_F(GoldenImageTest, TheSamePixelsPassAndClearAnEarlierMismatch)
{
    QImage changed = Picture();
    changed.setPixel(2, 1, qRgb(255, 255, 255));
    // This failure is wanted: it leaves the two files whose removal is checked below.
    EXPECT_FALSE(MatchesGolden(changed, "face", Folders));
    ASSERT_TRUE(QFile::exists(Folders.Mismatch + "/face.diff.png"));

    // The same pixels in another format are the same picture.
    EXPECT_TRUE(MatchesGolden(Picture().convertToFormat(QImage::Format_ARGB32_Premultiplied), "face", Folders));
    EXPECT_FALSE(QFile::exists(Folders.Mismatch + "/face.png"));
    EXPECT_FALSE(QFile::exists(Folders.Mismatch + "/face.diff.png"));
}

TEST_F(GoldenImageTest, ADifferenceFailsWithWhereAndLeavesTheDrawnPictureAndTheDifferences)
{
    QImage changed = Picture();
    changed.setPixel(2, 1, qRgb(255, 255, 255));
    const auto result = MatchesGolden(changed, "face", Folders);
    ASSERT_FALSE(result);
    EXPECT_THAT(result.message(), ::testing::HasSubstr("1 pixels differ, the first at (2, 1): golden #ff505ac8, drawn #ffffffff"));
    EXPECT_THAT(result.message(), ::testing::HasSubstr((Folders.Mismatch + "/face.diff.png").toStdString()));
    // Brought back to RGB32 because QImage's == also compares the format, which the PNG reader
    // chooses.
    EXPECT_EQ(QImage(Folders.Mismatch + "/face.png").convertToFormat(QImage::Format_RGB32), changed);
    const QImage difference(Folders.Mismatch + "/face.diff.png");
    ASSERT_EQ(difference.size(), changed.size());
    EXPECT_EQ(difference.pixel(2, 1), qRgb(255, 0, 0));
    // A matching pixel comes out grey: (0, 0) is 0, 0, 200, whose qGray is 31, so it is drawn as
    // 160 + 7 = 167.
    EXPECT_NE(difference.pixel(0, 0), qRgb(255, 0, 0));

    // The fourth column has no golden pixel in either of the 2 rows, hence 2 differing pixels, the
    // first at x = 3.
    const auto larger = MatchesGolden(Picture(4, 2), "face", Folders);
    ASSERT_FALSE(larger);
    EXPECT_THAT(larger.message(), ::testing::HasSubstr("drawn 4 x 2, golden 3 x 2; 2 pixels differ, the first at (3, 0)"));
}

TEST_F(GoldenImageTest, AMissingGoldenPictureFails)
{
    const auto result = MatchesGolden(Picture(), "keys", Folders);
    ASSERT_FALSE(result);
    EXPECT_THAT(result.message(), ::testing::HasSubstr("no golden picture"));
    EXPECT_THAT(result.message(), ::testing::HasSubstr("PV27_WRITE_GOLDEN=1"));
    EXPECT_TRUE(QFile::exists(Folders.Mismatch + "/keys.png"));
}

TEST_F(GoldenImageTest, TheSwitchWritesMissingAndChangedGoldenPicturesOnly)
{
    Folders.Write = true;
    EXPECT_TRUE(MatchesGolden(Picture(), "keys", Folders));
    EXPECT_EQ(QImage(Folders.Golden + "/keys.png").convertToFormat(QImage::Format_RGB32), Picture());

    // Taken before the call, because equal pixels alone wouldn't show whether the file had been
    // encoded anew.
    const QByteArray bytes = [&] {
        QFile file(Folders.Golden + "/face.png");
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    EXPECT_TRUE(MatchesGolden(Picture(), "face", Folders));
    QFile same(Folders.Golden + "/face.png");
    ASSERT_TRUE(same.open(QIODevice::ReadOnly));
    EXPECT_EQ(same.readAll(), bytes) << "an unchanged picture was written again";

    QImage changed = Picture();
    changed.setPixel(0, 0, qRgb(1, 2, 3));
    EXPECT_TRUE(MatchesGolden(changed, "face", Folders));
    EXPECT_EQ(QImage(Folders.Golden + "/face.png").convertToFormat(QImage::Format_RGB32), changed);
    // With the switch on, a difference becomes the new golden picture and leaves no drawn picture
    // in the mismatch folder.
    EXPECT_FALSE(QFile::exists(Folders.Mismatch + "/face.png"));
}

} // namespace
