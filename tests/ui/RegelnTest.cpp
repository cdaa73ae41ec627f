// The rules window: its layout, the read-only rules text, the two transparent chests and a
// click on the green margin.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QMessageBox>
#include <QTextBlock>
#include <memory>

#include "platform/boxes/Application.h"
#include "platform/toolkit/Fonts.h"
#include "tests/support/SecondaryWindowSupport.h"
#include "ui/Regeln.h"

namespace varudov {
namespace {

using test::ModalWatch;
using test::Screenshot;
using test::WhileShownModally;

const QStringList kRegelnZeilen = {
    "Du wählst eine Spielstufe aus, anschließend",
    "versteckst du die Truhen. Du erhältst Infos",
    "über die aktuellen Koordinaten, ebenso über",
    "die Entfernung zu den Truhen, wenn du",
    "einen Versuch gewagt hast.",
    "Die Anzahl der Versuche nimmt mit der",
    "Höhe der Spielstufe ab!",
    "",
    "Viel Spaß!!!",
};

class RegelnTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegelnBox = box_.get();
    ASSERT_TRUE(test::ShownOnce(*box_)) << "the controls are built at the first showing";
  }
  void TearDown() override { RegelnBox = nullptr; }

  QPlainTextEdit& Memo() { return *box_->MemoRegeln; }

  std::unique_ptr<TRegelnBox> box_ = std::make_unique<TRegelnBox>();
};

TEST_F(RegelnTest, ControlsStandOnThePanelWhereTheLayoutPutsThem) {
  EXPECT_EQ(box_->Panel1->parentWidget(), box_.get());
  EXPECT_EQ(box_->Panel1->geometry(), QRect(16, 8, 385, 265));
  EXPECT_EQ(box_->Panel1->palette().color(QPalette::Window), QColor(0, 255, 0));

  struct Case {
    const char* name;
    QWidget* control;
    QRect geometry;
  };
  const Case cases[] = {
      {"MemoRegeln", box_->MemoRegeln, QRect(16, 96, 353, 153)},
      {"RegelnIconL", box_->RegelnIconL, QRect(24, 24, 60, 57)},
      {"RegelnIconR", box_->RegelnIconR, QRect(294, 24, 60, 57)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.control->parentWidget(), box_->Panel1);
    EXPECT_EQ(c.control->geometry(), c.geometry);
  }

  QLabel& heading = *box_->Ueberschrift;
  EXPECT_EQ(heading.parentWidget(), box_->Panel1);
  EXPECT_EQ(heading.text(), "Spielregeln");
  EXPECT_EQ(heading.pos(), QPoint(126, 28));
  EXPECT_EQ(heading.size(), heading.sizeHint()) << "sized to its text";
  EXPECT_EQ(heading.font().family(), InstalledFamily("Kids"));
  EXPECT_EQ(heading.font().pixelSize(), 19);
  EXPECT_TRUE(heading.font().bold());
}

TEST_F(RegelnTest, MemoHoldsTheNineLinesWithTheEighthEmpty) {
  const QTextDocument& text = *Memo().document();
  ASSERT_EQ(text.blockCount(), kRegelnZeilen.size());
  for (int line = 0; line < text.blockCount(); ++line) {
    EXPECT_EQ(text.findBlockByNumber(line).text(), kRegelnZeilen[line]) << "line " << line + 1;
  }
}

TEST_F(RegelnTest, MemoLooksLikeAYellowEditFieldWithBlueTextAndNoScrollBars) {
  EXPECT_EQ(Memo().palette().color(QPalette::Base), QColor(255, 255, 0));
  EXPECT_EQ(Memo().palette().color(QPalette::Text), QColor(0, 0, 255));
  EXPECT_EQ(Memo().font().family(), InstalledFamily("Kids"));
  EXPECT_EQ(Memo().font().pixelSize(), 13);
  EXPECT_TRUE(Memo().font().bold());
  EXPECT_EQ(Memo().frameShadow(), QFrame::Sunken);
  EXPECT_EQ(Memo().verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
  EXPECT_EQ(Memo().horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
  EXPECT_EQ(Memo().lineWrapMode(), QPlainTextEdit::WidgetWidth);

  // Yellow inside the border, just below the last line of text.
  const QImage shot = Screenshot(*box_);
  const QPoint memoInWindow = Memo().mapTo(box_.get(), QPoint(0, 0));
  EXPECT_EQ(QColor(shot.pixel(memoInWindow + QPoint(Memo().width() - 6, Memo().height() - 6))),
            QColor(255, 255, 0));
}

TEST_F(RegelnTest, MemoHasTheFocusAndTypingOrPastingChangesNothing) {
  const QString before = Memo().toPlainText();
  EXPECT_TRUE(WhileShownModally(*box_, [&] {
    EXPECT_EQ(QApplication::focusWidget(), &Memo());
    QGuiApplication::clipboard()->setText("Eingeschmuggelt");
    QTest::keyClick(&Memo(), Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(&Memo(), "Schummeln");
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_Tab}) {
      QTest::keyClick(&Memo(), key);
    }
    QTest::keyClick(&Memo(), Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(&Memo(), Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClick(&Memo(), Qt::Key_End, Qt::ShiftModifier);
    QTest::keyClick(&Memo(), Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(Memo().toPlainText(), before);
    EXPECT_EQ(QApplication::focusWidget(), &Memo()) << "Tab moved the focus away";
  }));
  EXPECT_EQ(Memo().toPlainText(), before);
}

TEST_F(RegelnTest, CaretMovesAndSelectedTextCanBeCopied) {
  EXPECT_TRUE(WhileShownModally(*box_, [&] {
    QTest::keyClick(&Memo(), Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClick(&Memo(), Qt::Key_Down);
    EXPECT_EQ(Memo().textCursor().blockNumber(), 1);
    QTest::keyClick(&Memo(), Qt::Key_Right);
    QTest::keyClick(&Memo(), Qt::Key_End, Qt::ShiftModifier);
    EXPECT_EQ(Memo().textCursor().selectedText(), kRegelnZeilen[1].mid(1));
    QGuiApplication::clipboard()->clear();
    QTest::keyClick(&Memo(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), kRegelnZeilen[1].mid(1));
  }));
}

QByteArray ResourceBytes(const QString& name) {
  QFile file(name);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll();
}

TEST_F(RegelnTest, BothChestsAreOneBitmapDrawnWithLimeAroundTheChest) {
  const QByteArray left = ResourceBytes(":/bilder/RegelnIconL.bmp");
  const QByteArray right = ResourceBytes(":/bilder/RegelnIconR.bmp");
  ASSERT_FALSE(left.isEmpty()) << "resource :/bilder/RegelnIconL.bmp is missing";
  ASSERT_FALSE(right.isEmpty()) << "resource :/bilder/RegelnIconR.bmp is missing";
  EXPECT_EQ(left, right);

  const QImage chest = QImage::fromData(left, "BMP");
  ASSERT_EQ(chest.size(), QSize(60, 57));
  EXPECT_EQ(chest.format(), QImage::Format_Indexed8);
  const QRgb background = chest.pixel(0, chest.height() - 1);
  ASSERT_EQ(background, qRgb(247, 247, 247));

  const QImage shot = Screenshot(*box_);
  for (TImage* icon : {box_->RegelnIconL, box_->RegelnIconR}) {
    SCOPED_TRACE(icon == box_->RegelnIconL ? "RegelnIconL" : "RegelnIconR");
    EXPECT_TRUE(icon->Picture().Transparent());
    const QPoint origin = icon->mapTo(box_.get(), QPoint(0, 0));
    int limePixels = 0;
    int wrongPixels = 0;
    for (int y = 0; y < chest.height(); ++y) {
      for (int x = 0; x < chest.width(); ++x) {
        const QRgb shown = shot.pixel(origin + QPoint(x, y));
        const bool isBackground = chest.pixel(x, y) == background;
        const QRgb expected = isBackground ? qRgb(0, 255, 0) : chest.pixel(x, y);
        if (qRgb(qRed(shown), qGreen(shown), qBlue(shown)) != expected) ++wrongPixels;
        if (isBackground) ++limePixels;
      }
    }
    EXPECT_EQ(wrongPixels, 0) << "pixels neither lime where the background was nor the chest's";
    EXPECT_GT(limePixels, 0) << "the picture has no background to leave out";
  }
}

TEST_F(RegelnTest, PanelHasALoweredOuterAndARaisedInnerBevel) {
  const QImage shot = Screenshot(*box_);
  const QPoint topLeft = box_->Panel1->geometry().topLeft();
  const QPoint bottomRight = box_->Panel1->geometry().bottomRight();
  const QColor light = box_->Panel1->palette().color(QPalette::Light).rgb();
  const QColor dark = box_->Panel1->palette().color(QPalette::Dark).rgb();
  ASSERT_NE(light, dark);
  EXPECT_EQ(QColor(shot.pixel(topLeft)), dark);
  EXPECT_EQ(QColor(shot.pixel(topLeft + QPoint(1, 1))), light);
  EXPECT_EQ(QColor(shot.pixel(bottomRight)), light);
  EXPECT_EQ(QColor(shot.pixel(bottomRight - QPoint(1, 1))), dark);
  EXPECT_EQ(QColor(shot.pixel(topLeft + QPoint(2, 2))), QColor(0, 255, 0));
}

TEST_F(RegelnTest, ClickOnTheMarginShowsTheRefusalAndTheWindowStaysModal) {
  EXPECT_TRUE(WhileShownModally(*box_, [&] {
    ModalWatch watch(box_.get());
    QTest::mouseClick(box_.get(), Qt::LeftButton, {}, QPoint(4, 200));
    ASSERT_TRUE(watch.Seen()) << "no error box";
    EXPECT_EQ(watch.Text(), "Aus einem sichtbaren Fenster kann kein modales gemacht werden.");
    EXPECT_EQ(watch.Caption(), Application()->Title());
    EXPECT_TRUE(box_->isVisible());
    EXPECT_EQ(QApplication::activeModalWidget(), box_.get());
  }));
}

TEST_F(RegelnTest, ClickOnThePanelTheMemoOrAPictureIsNoMarginClick) {
  struct Case {
    const char* name;
    QWidget* control;
    QPoint at;
  };
  const Case cases[] = {
      {"Panel1", box_->Panel1, {100, 80}},
      {"MemoRegeln", box_->MemoRegeln, {30, 30}},
      {"RegelnIconL", box_->RegelnIconL, {1, 1}},
      {"Ueberschrift", box_->Ueberschrift, {3, 3}},
  };
  EXPECT_TRUE(WhileShownModally(*box_, [&] {
    for (const Case& c : cases) {
      ModalWatch watch(box_.get());
      QTest::mouseClick(c.control, Qt::LeftButton, {}, c.at);
      EXPECT_FALSE(watch.Seen()) << c.name << ": " << watch.Text().toStdString();
    }
  }));
}

}  // namespace
}  // namespace varudov
