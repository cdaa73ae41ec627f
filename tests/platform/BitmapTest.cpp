// Picture loading: the good Windows bitmaps of tests/support/BmpCases (every depth, compression,
// header kind and bit-field layout) load with their exact pixels, its malformed files and files
// the file system makes unusable give the player's error texts, and transparent drawing leaves
// out the colour of the bottom-left pixel.
#include <gtest/gtest.h>
#include <malloc.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/Errors.h"
#include "platform/pictures/Bitmap.h"
#include "tests/support/BmpCases.h"
#include "tests/support/CaseName.h"

namespace varudov {
namespace {

const char* const kInvalidText = "Bitmap ist ungültig";
const char* const kOpenErrorText = "Datei Truhe.bmp kann nicht geöffnet werden";

using namespace test;

std::string Argb(QRgb colour) {
  return QColor::fromRgba(colour).name(QColor::HexArgb).toStdString();
}

// ---------------------------------------------------------------------------------------------
// Good files load with their pixels

class GoodBitmapTest : public ::testing::TestWithParam<GoodFile> {
 protected:
  // Fresh heap memory is filled with a pattern, so that pixels the reader never wrote show up
  // as wrong colours instead of happening to be zero.
  void SetUp() override { mallopt(M_PERTURB, 0x5a); }
  void TearDown() override { mallopt(M_PERTURB, 0); }
};

TEST_P(GoodBitmapTest, LoadsWithItsPixels) {
  const GoodFile& good = GetParam();
  TBitmap bitmap;
  bitmap.LoadFromData(good.bytes());
  ASSERT_FALSE(bitmap.Empty());
  ASSERT_EQ(bitmap.Width(), good.expected.width);
  ASSERT_EQ(bitmap.Height(), good.expected.height);
  for (int y = 0; y < good.expected.height; ++y) {
    for (int x = 0; x < good.expected.width; ++x) {
      EXPECT_EQ(Argb(bitmap.Image().pixel(x, y)), Argb(good.expected.At(x, y)))
          << "pixel " << x << ", " << y;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Bitmap, GoodBitmapTest, ::testing::ValuesIn(GoodFiles()),
                         test::CaseName());
INSTANTIATE_TEST_SUITE_P(Bitfields, GoodBitmapTest, ::testing::ValuesIn(BitfieldFiles()),
                         test::CaseName());

// ---------------------------------------------------------------------------------------------
// Files that cannot be opened or are no usable bitmap

// The working directory is a fresh folder, as the game reads its pictures by bare name.
class InWorkingDirectory : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(directory_.isValid());
    previous_ = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(directory_.path()));
  }
  void TearDown() override { QDir::setCurrent(previous_); }

 private:
  QTemporaryDir directory_;
  QString previous_;
};

struct BadFile {
  const char* name;
  std::function<void()> make;  // leaves (or not) a "Truhe.bmp" in the working directory
  const char* text;
  bool unreadable = false;  // root reads it all the same
};
void PrintTo(const BadFile& bad, std::ostream* out) {
  *out << bad.name;
}

void WriteTruhe(const QByteArray& bytes) {
  QFile file("Truhe.bmp");
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  ASSERT_EQ(file.write(bytes), bytes.size());
}

// Files the file system makes unusable, then every malformed file of the tables.
std::vector<BadFile> BadFiles() {
  std::vector<BadFile> bad = {
      {"Missing", [] {}, kOpenErrorText},
      {"Directory", [] { ASSERT_TRUE(QDir().mkdir("Truhe.bmp")); }, kOpenErrorText},
      {"Unreadable",
       [] {
         WriteTruhe(GoodEightBit());
         ASSERT_TRUE(QFile::setPermissions("Truhe.bmp", QFileDevice::Permissions()));
       },
       kOpenErrorText, true},
      {"PngNamedBmp",
       [] {
         QImage image(4, 4, QImage::Format_RGB32);
         image.fill(Qt::red);
         ASSERT_TRUE(image.save("Truhe.bmp", "PNG"));
       },
       kInvalidText},
      {"LinkToAnEndlessDevice", [] { ASSERT_TRUE(QFile::link("/dev/zero", "Truhe.bmp")); },
       kInvalidText},
      {"NamedPipe", [] { ASSERT_EQ(mkfifo("Truhe.bmp", 0644), 0); }, kInvalidText},
      {"Over80Megabytes",
       [] {
         QFile file("Truhe.bmp");
         ASSERT_TRUE(file.open(QIODevice::WriteOnly));
         file.write(GoodTwentyFourBit());
         ASSERT_TRUE(file.resize((qint64{80} << 20) + 1));  // sparse: quick to make
       },
       kInvalidText},
  };
  for (const MalformedFile& malformed : MalformedFiles())
    bad.push_back({malformed.name, [=] { WriteTruhe(malformed.bytes()); }, kInvalidText});
  return bad;
}

class BadBitmapTest : public InWorkingDirectory, public ::testing::WithParamInterface<BadFile> {
 protected:
  // Runs this test again in a child process of this program as the user nobody.
  void RunAsNobody() {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const QString setpriv = QStandardPaths::findExecutable("setpriv");
    if (setpriv.isEmpty()) GTEST_SKIP() << "root reads every file, and setpriv is missing";
    QProcess child;
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.setWorkingDirectory(QDir::tempPath());
    child.start(setpriv,
                {"--reuid=nobody", "--regid=nogroup", "--clear-groups", "--",
                 QCoreApplication::applicationFilePath(),
                 QString("--gtest_filter=%1.%2").arg(test->test_suite_name(), test->name())});
    ASSERT_TRUE(child.waitForFinished(30000));
    const QString output = QString::fromUtf8(child.readAll());
    if (child.exitCode() == 126 || child.exitCode() == 127) {
      GTEST_SKIP() << "root reads every file, and nobody cannot start this test program: "
                   << output.toStdString();
    }
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test.")) << output.toStdString();
  }
};

TEST_P(BadBitmapTest, GivesItsText) {
  const BadFile& bad = GetParam();
  if (bad.unreadable && geteuid() == 0) {
    RunAsNobody();
    return;
  }
  bad.make();
  TBitmap bitmap;
  try {
    bitmap.LoadFromFile("Truhe.bmp");
    ADD_FAILURE() << "loaded without an error";
  } catch (const EFOpenError& error) {
    EXPECT_STREQ(bad.text, kOpenErrorText);
    EXPECT_STREQ(error.what(), bad.text);
  } catch (const EInvalidGraphic& error) {
    EXPECT_STREQ(bad.text, kInvalidText);
    EXPECT_STREQ(error.what(), bad.text);
  }
  EXPECT_TRUE(bitmap.Empty());
}

INSTANTIATE_TEST_SUITE_P(Bitmap, BadBitmapTest, ::testing::ValuesIn(BadFiles()), test::CaseName());

using BitmapFileTest = InWorkingDirectory;

TEST_F(BitmapFileTest, ZeroBytesGiveAnEmptyPictureAndNoError) {
  WriteTruhe({});
  TBitmap bitmap;
  bitmap.LoadFromFile("Truhe.bmp");
  EXPECT_TRUE(bitmap.Empty());
}

TEST_F(BitmapFileTest, LoadsByBareNameFromTheWorkingDirectory) {
  WriteTruhe(GoodTwentyFourBit());
  TBitmap bitmap;
  bitmap.LoadFromFile("Truhe.bmp");
  EXPECT_EQ(bitmap.Width(), 11);
  EXPECT_EQ(Argb(bitmap.Image().pixel(0, 0)), Argb(TrueColourPicture().At(0, 0)));
}

// ---------------------------------------------------------------------------------------------
// Drawing

const QRgb kLime = qRgb(0, 255, 0);
const QPoint kAt(4, 6);

QImage DrawnOnLime(const TBitmap& bitmap) {
  QImage canvas(24, 16, QImage::Format_RGB32);
  canvas.fill(kLime);
  QPainter painter(&canvas);
  bitmap.Draw(painter, kAt.x(), kAt.y());
  return canvas;
}

// Checks every pixel of the canvas: the picture at its own size at kAt, its pixels of colour
// `leftOut` (if any) showing lime, and lime everywhere else.
void ExpectDrawn(const QImage& canvas, const Picture& picture, std::optional<QRgb> leftOut) {
  for (int y = 0; y < canvas.height(); ++y) {
    for (int x = 0; x < canvas.width(); ++x) {
      const int px = x - kAt.x();
      const int py = y - kAt.y();
      QRgb expected = kLime;
      if (px >= 0 && px < picture.width && py >= 0 && py < picture.height) {
        expected = picture.At(px, py);
        if (leftOut && expected == *leftOut) expected = kLime;
      }
      EXPECT_EQ(Argb(canvas.pixel(x, y)), Argb(expected)) << "canvas pixel " << x << ", " << y;
    }
  }
}

TEST(BitmapDrawTest, TransparentLeavesOutTheColourOfTheBottomLeftPixel) {
  const Picture picture = IndexedPicture(SomeColours(5));
  const QRgb bottomLeft = picture.At(0, picture.height - 1);
  ASSERT_GT(std::count(picture.indices.begin(), picture.indices.end(), picture.Index(0, 2)), 2);
  TBitmap bitmap;
  bitmap.LoadFromData(IndexedFile(picture, 8).Bytes());
  bitmap.SetTransparent(true);
  ExpectDrawn(DrawnOnLime(bitmap), picture, bottomLeft);
}

TEST(BitmapDrawTest, TransparentTrueColourPicture) {
  Picture picture = TrueColourPicture();
  const QRgb bottomLeft = picture.At(0, picture.height - 1);
  picture.palette[picture.Index(5, 0)] = bottomLeft;  // the same colour elsewhere goes too
  TBitmap bitmap;
  bitmap.SetTransparent(true);  // before loading: the loaded picture is drawn transparent
  bitmap.LoadFromData(TrueColourFile(picture, 24).Bytes());
  ExpectDrawn(DrawnOnLime(bitmap), picture, bottomLeft);
}

TEST(BitmapDrawTest, OneBitPictureLeavesOutWhite) {
  const Picture picture = IndexedPicture({qRgb(0, 0, 0), qRgb(255, 255, 255)});
  ASSERT_EQ(picture.At(0, picture.height - 1), qRgb(0, 0, 0));  // black at the bottom left
  TBitmap bitmap;
  bitmap.LoadFromData(IndexedFile(picture, 1).Bytes());
  bitmap.SetTransparent(true);
  ExpectDrawn(DrawnOnLime(bitmap), picture, qRgb(255, 255, 255));
}

TEST(BitmapDrawTest, OpaqueDrawsEveryPixelAndTransparencyCanBeTurnedOff) {
  const Picture picture = IndexedPicture(SomeColours(16));
  TBitmap bitmap;
  bitmap.LoadFromData(IndexedFile(picture, 4).Bytes());
  ExpectDrawn(DrawnOnLime(bitmap), picture, std::nullopt);
  bitmap.SetTransparent(true);
  bitmap.SetTransparent(false);
  ExpectDrawn(DrawnOnLime(bitmap), picture, std::nullopt);
}

TEST(BitmapDrawTest, EmptyPictureDrawsNothing) {
  TBitmap bitmap;
  bitmap.SetTransparent(true);
  ExpectDrawn(DrawnOnLime(bitmap), Picture{}, std::nullopt);
  bitmap.LoadFromData({});
  ExpectDrawn(DrawnOnLime(bitmap), Picture{}, std::nullopt);
}

}  // namespace
}  // namespace varudov
