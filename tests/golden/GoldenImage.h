// Pictures compared pixel for pixel with the golden pictures kept beside these tests
// (tests/golden/NAME.png). A mismatch leaves the drawn picture and a picture of the differences in
// the build (tests/golden-mismatch/) and says where. With PV27_WRITE_GOLDEN=1 in the environment
// a missing or different golden picture is written instead, on purpose, and the test passes.
#pragma once

#include <QImage>
#include <QString>
#include <gtest/gtest.h>

::testing::AssertionResult MatchesGolden(const QImage& drawn, const QString& name);

// The same with the folders and the switch given: Golden holds NAME.png, Mismatch receives the
// drawn picture and the differences, Write stands for PV27_WRITE_GOLDEN=1.
struct GoldenFolders {
    QString Golden;
    QString Mismatch;
    bool Write = false;
};
::testing::AssertionResult MatchesGolden(const QImage& drawn, const QString& name, const GoldenFolders& folders);

// The differences of two pictures of the same size: each differing pixel red, the rest the drawn
// picture faded; a pixel only one of them has counts as differing.
QImage DifferencePicture(const QImage& golden, const QImage& drawn, qsizetype* differing);
