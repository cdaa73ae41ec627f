// The author window: the picture, opaque at its own size, with the hand cursor and its hint.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QCursor>
#include <QFile>
#include <QHelpEvent>
#include <QImage>
#include <QToolTip>
#include <memory>

#include "tests/support/SecondaryWindowSupport.h"
#include "ui/About.h"

namespace varudov {
namespace {

using test::Screenshot;
using test::WhileShownModally;

class AboutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(test::ShownOnce(*autor_)) << "the picture is built at the first showing";
  }

  std::unique_ptr<TAutor> autor_ = std::make_unique<TAutor>();
};

TEST_F(AboutTest, PictureIsTheAuthorBitmapDrawnOpaqueAtItsOwnSize) {
  ASSERT_TRUE(QFile::exists(":/bilder/TolvoBild.bmp"))
      << "resource :/bilder/TolvoBild.bmp is missing";
  const QImage picture(":/bilder/TolvoBild.bmp", "BMP");
  ASSERT_EQ(picture.size(), QSize(150, 156));
  EXPECT_EQ(picture.depth(), 32) << "a 24-bit bitmap loads as RGB32";
  EXPECT_TRUE(picture.colorTable().isEmpty());

  TImage& bild = *autor_->TolvoBild;
  EXPECT_EQ(bild.parentWidget(), autor_.get());
  EXPECT_EQ(bild.geometry(), QRect(17, 16, 150, 156));
  EXPECT_FALSE(bild.Picture().Transparent());
  const QImage shown = Screenshot(*autor_).copy(bild.geometry());
  EXPECT_EQ(shown, picture.convertToFormat(QImage::Format_RGB32));
  EXPECT_EQ(QColor(Screenshot(*autor_).pixel(8, 8)), QColor(0, 128, 0));
}

TEST_F(AboutTest, PictureShowsTheHandAndTheHintAltmeister) {
  TImage& bild = *autor_->TolvoBild;
  EXPECT_EQ(bild.cursor().shape(), Qt::PointingHandCursor);
  EXPECT_EQ(bild.toolTip(), "Altmeister");
  EXPECT_TRUE(WhileShownModally(*autor_, [&] {
    const QPoint at(75, 78);
    QHelpEvent rest(QEvent::ToolTip, at, bild.mapToGlobal(at));
    QApplication::sendEvent(&bild, &rest);
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), "Altmeister");
    QToolTip::hideText();
  }));
}

TEST_F(AboutTest, ScreenReadersNameThePictureAfterItsHint) {
  QAccessibleInterface* picture = QAccessible::queryAccessibleInterface(autor_->TolvoBild);
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->text(QAccessible::Name), "Altmeister");
}

}  // namespace
}  // namespace varudov
