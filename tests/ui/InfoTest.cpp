// The information window: its labels, the hover looks of the two links, the addresses they
// hand to the desktop, and the author credit line that opens the author window.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QPalette>
#include <QStringList>
#include <algorithm>
#include <memory>
#include <vector>

#include "platform/toolkit/Fonts.h"
#include "platform/toolkit/LinkOpener.h"
#include "tests/support/AccessibilitySupport.h"
#include "tests/support/SecondaryWindowSupport.h"
#include "ui/About.h"
#include "ui/Info.h"

namespace varudov {
namespace {

using test::WhileShownModally;

class InfoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(test::ShownOnce(*box_)) << "the labels are built at the first showing";
    SetLinkOpener([this](const QString& address) {
      opened_.append(address);
      return true;
    });
  }
  void TearDown() override { SetLinkOpener({}); }

  // The middle of a label, in the label's coordinates.
  static QPoint Middle(const QLabel* label) { return label->rect().center(); }
  // A point on the panel away from every label.
  QPoint Aside() const { return QPoint(8, box_->Panel1->height() - 6); }
  // Moves the pointer; the pointer entering the window is delivered later, so wait for it.
  static void PointerTo(QWidget* widget, QPoint at) {
    QTest::mouseMove(widget, at);
    QCoreApplication::processEvents();
  }
  void PointerAside() const { PointerTo(box_->Panel1, Aside()); }

  std::unique_ptr<TInfoBox> box_ = std::make_unique<TInfoBox>();
  QStringList opened_;
};

TEST_F(InfoTest, LabelsStandOnThePanelWithTheirTextsAndFonts) {
  EXPECT_EQ(box_->Panel1->geometry(), QRect(16, 16, 369, 193));
  EXPECT_EQ(box_->Panel1->palette().color(QPalette::Window), QColor(0, 255, 0));

  struct Case {
    QLabel* label;
    QPoint topLeft;
    QString text;
    QString family;
    int pixelSize;
  };
  const Case cases[] = {
      {box_->ProductName, {112, 16}, "Varudovadure", "Kids", 20},
      {box_->Version, {152, 48}, "Version 3.1.4", "MS Sans Serif", 10},
      {box_->Copyright, {144, 72}, "© 2003 Varudov-Team", "MS Sans Serif", 10},
      {box_->Hinweis,
       {40, 93},
       "Dies Superprogramm wurde  Anno 2003 entwickelt.",
       "MS Sans Serif",
       10},
      {box_->Internet, {96, 128}, "www.varudov.example", "MS Sans Serif", 13},
      {box_->MailTo, {112, 160}, "spiel@varudov.example", "MS Sans Serif", 13},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.toStdString());
    EXPECT_EQ(c.label->parentWidget(), box_->Panel1);
    EXPECT_EQ(c.label->pos(), c.topLeft);
    EXPECT_EQ(c.label->text(), c.text);
    EXPECT_EQ(c.label->font().family(), InstalledFamily(c.family));
    EXPECT_EQ(c.label->font().pixelSize(), c.pixelSize);
    EXPECT_TRUE(c.label->font().bold());
    EXPECT_FALSE(c.label->autoFillBackground()) << "labels are transparent";
    if (c.label != box_->Hinweis) {
      EXPECT_EQ(c.label->size(), c.label->sizeHint()) << "sized to its text";
    }
  }
  EXPECT_EQ(box_->Hinweis->size(), QSize(297, 26));
  EXPECT_TRUE(box_->Hinweis->wordWrap());
  EXPECT_EQ(box_->Hinweis->alignment(), Qt::AlignLeft | Qt::AlignVCenter);
  EXPECT_EQ(box_->Copyright->cursor().shape(), Qt::PointingHandCursor);
}

// The credit line, the web link and the mail link take the focus with Tab, in this order and
// round again; nothing else does, and no link looks hovered when the window opens.
TEST_F(InfoTest, TabWalksTheThreeLinksAndNothingElse) {
  EXPECT_TRUE(WhileShownModally(*box_, [&] {
    const std::vector<QWidget*> links = {box_->Copyright, box_->Internet, box_->MailTo};
    for (QWidget* child : box_->findChildren<QWidget*>()) {
      const bool link = std::find(links.begin(), links.end(), child) != links.end();
      EXPECT_EQ(child->focusPolicy(), link ? Qt::TabFocus : Qt::NoFocus)
          << child->metaObject()->className();
    }
    for (TLinkLabel* link : {box_->Internet, box_->MailTo}) {
      EXPECT_FALSE(link->font().underline());
      EXPECT_EQ(link->font().pixelSize(), 13);
    }
    box_->Copyright->setFocus(Qt::TabFocusReason);
    for (QWidget* expected : {box_->Internet, box_->MailTo, box_->Copyright, box_->Internet}) {
      test::TypeKey(box_.get(), Qt::Key_Tab);
      EXPECT_EQ(QApplication::focusWidget(), expected);
    }
  }));
}

struct LinkCase {
  const char* name;
  TLinkLabel* TInfoBox::*label;
  QColor hoverColour;
  QString address;
};

const LinkCase kLinks[] = {
    {"Internet", &TInfoBox::Internet, QColor(0, 128, 0), "www.varudov.example"},
    {"MailTo", &TInfoBox::MailTo, QColor(255, 0, 0),
     "mailto:spiel@varudov.example?subject=Probieren"},
};

TEST_F(InfoTest, LinksGrowWhenThePointerComesAndRestBoldBlackTenPointsWhenItLeaves) {
  // The window-text colour is not black here, so the resting look cannot just inherit it.
  const QPalette appPalette = QApplication::palette();
  QPalette magenta = appPalette;
  magenta.setColor(QPalette::WindowText, QColor(255, 0, 255));
  QApplication::setPalette(magenta);
  box_ = std::make_unique<TInfoBox>();

  EXPECT_TRUE(WhileShownModally(*box_, [&] {
    PointerAside();
    for (const LinkCase& link : kLinks) {
      SCOPED_TRACE(link.name);
      QLabel& label = *(box_.get()->*link.label);
      const QPoint topLeft = label.pos();
      const QSize designSize = label.size();
      EXPECT_EQ(label.palette().color(QPalette::WindowText), QColor(255, 0, 255));
      EXPECT_FALSE(label.font().underline());

      PointerTo(&label, Middle(&label));
      EXPECT_TRUE(label.font().bold());
      EXPECT_TRUE(label.font().underline());
      EXPECT_EQ(label.palette().color(QPalette::WindowText), link.hoverColour);
      EXPECT_EQ(label.font().pointSizeF(), 14.0);
      EXPECT_EQ(label.pos(), topLeft);
      EXPECT_EQ(label.size(), label.sizeHint());
      EXPECT_GT(label.width(), designSize.width());
      EXPECT_GT(label.height(), designSize.height());
      const QSize hoverSize = label.size();

      PointerAside();
      EXPECT_TRUE(label.font().bold());
      EXPECT_FALSE(label.font().underline());
      EXPECT_EQ(label.palette().color(QPalette::WindowText), QColor(0, 0, 0));
      EXPECT_EQ(label.font().pointSizeF(), 10.0);
      EXPECT_EQ(label.pos(), topLeft);
      EXPECT_EQ(label.size(), label.sizeHint());
      EXPECT_LT(label.height(), hoverSize.height());
    }
  }));
  QApplication::setPalette(appPalette);

  // Nothing resets the looks between showings.
  EXPECT_TRUE(WhileShownModally(*box_, [&] {
    EXPECT_EQ(box_->Internet->font().pointSizeF(), 10.0);
    EXPECT_EQ(box_->MailTo->palette().color(QPalette::WindowText), QColor(0, 0, 0));
  }));
}

// The keyboard's look of a link is the pointer's: the focused link looks hovered until the
// focus moves on and the pointer is not over it either.
TEST_F(InfoTest, AFocusedLinkLooksLikeAHoveredOne) {
  EXPECT_TRUE(WhileShownModally(*box_, [&] {
    PointerAside();
    box_->Copyright->setFocus(Qt::TabFocusReason);
    for (const LinkCase& link : kLinks) {
      SCOPED_TRACE(link.name);
      TLinkLabel& label = *(box_.get()->*link.label);
      test::TypeKey(box_.get(), Qt::Key_Tab);
      ASSERT_TRUE(label.hasFocus());
      EXPECT_TRUE(label.font().underline());
      EXPECT_EQ(label.palette().color(QPalette::WindowText), link.hoverColour);
      EXPECT_EQ(label.font().pointSizeF(), 14.0);

      PointerTo(&label, Middle(&label));
      PointerAside();
      EXPECT_TRUE(label.font().underline()) << "the pointer left, the focus stayed";
    }
    box_->Copyright->setFocus(Qt::TabFocusReason);
    for (TLinkLabel* label : {box_->Internet, box_->MailTo}) {
      EXPECT_FALSE(label->font().underline());
      EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(0, 0, 0));
      EXPECT_EQ(label->font().pointSizeF(), 10.0);
    }
  }));
}

// Return and Space on a focused link do what a click does; neither they nor Escape close the
// window.
TEST_F(InfoTest, ReturnOrSpaceOnAFocusedLinkOpensItsAddressAndTheWindowStays) {
  EXPECT_TRUE(WhileShownModally(*box_, [&] {
    for (const LinkCase& link : kLinks) {
      SCOPED_TRACE(link.name);
      opened_.clear();
      TLinkLabel& label = *(box_.get()->*link.label);
      label.setFocus(Qt::TabFocusReason);
      for (Qt::Key key : {Qt::Key_Return, Qt::Key_Space, Qt::Key_Escape}) {
        test::TypeKey(box_.get(), key);
      }
      EXPECT_EQ(opened_, QStringList({link.address, link.address}));
      EXPECT_EQ(QApplication::activeModalWidget(), box_.get()) << "the window closed";
      EXPECT_TRUE(box_->isVisible());
    }
  }));
}

// Assistive tools see the three links as links whose press action runs the click's handler;
// the other labels stay plain labels.
TEST_F(InfoTest, ThePressActionOfEachLinkRunsItsClickHandler) {
  for (QLabel* label : {box_->ProductName, box_->Version, box_->Hinweis}) {
    EXPECT_EQ(test::AccessibleOf(label)->role(), QAccessible::StaticText);
  }
  auto press = [](TLinkLabel* link) {
    QAccessibleInterface* iface = test::AccessibleOf(link);
    ASSERT_NE(iface, nullptr);
    EXPECT_EQ(iface->role(), QAccessible::Link);
    EXPECT_EQ(test::NameOf(iface), link->text());
    iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  };
  EXPECT_TRUE(WhileShownModally(*box_, [&] {
    for (const LinkCase& link : kLinks) {
      SCOPED_TRACE(link.name);
      opened_.clear();
      press(box_.get()->*link.label);
      EXPECT_TRUE(test::WaitUntil([&] { return !opened_.isEmpty(); }));
      EXPECT_EQ(opened_, QStringList({link.address}));
    }
  }));

  auto autor = std::make_unique<TAutor>();
  Autor = autor.get();
  EXPECT_TRUE(WhileShownModally(*box_, [&] {
    test::ModalWatch watch(box_.get());
    press(box_->Copyright);
    EXPECT_TRUE(test::WaitUntil([&] { return watch.Seen(); })) << "nothing opened";
    EXPECT_EQ(watch.Window(), autor.get());
  }));
  Autor = nullptr;
}

TEST_F(InfoTest, OtherLabelsHaveNoHoverLook) {
  EXPECT_TRUE(WhileShownModally(*box_, [&] {
    PointerAside();
    for (QLabel* label : std::initializer_list<QLabel*>{box_->ProductName, box_->Version,
                                                        box_->Copyright, box_->Hinweis}) {
      const QFont before = label->font();
      const QRect geometry = label->geometry();
      PointerTo(label, Middle(label));
      EXPECT_EQ(label->font(), before) << label->text().toStdString();
      EXPECT_EQ(label->geometry(), geometry);
      PointerAside();
    }
  }));
}

TEST_F(InfoTest, EachClickOnALinkHandsItsExactAddressToTheDesktop) {
  EXPECT_TRUE(WhileShownModally(*box_, [&] {
    PointerAside();
    for (const LinkCase& link : kLinks) {
      SCOPED_TRACE(link.name);
      opened_.clear();
      QLabel& label = *(box_.get()->*link.label);
      PointerTo(&label, Middle(&label));
      QTest::mouseClick(&label, Qt::LeftButton, {}, Middle(&label));
      QTest::mouseClick(&label, Qt::LeftButton, {}, Middle(&label));
      EXPECT_EQ(opened_, QStringList({link.address, link.address}));
      EXPECT_EQ(QApplication::activeModalWidget(), box_.get()) << "the window closed";
      PointerAside();
    }
  }));
}

TEST_F(InfoTest, PressAndReleaseOverDifferentPlacesOpenNothing) {
  EXPECT_TRUE(WhileShownModally(*box_, [&] {
    QLabel& link = *box_->Internet;
    QTest::mousePress(&link, Qt::LeftButton, {}, Middle(&link));
    QTest::mouseRelease(box_->Panel1, Qt::LeftButton, {}, Aside());
    QTest::mousePress(box_->Panel1, Qt::LeftButton, {}, Aside());
    QTest::mouseRelease(&link, Qt::LeftButton, {}, Middle(&link));
    QTest::mouseClick(&link, Qt::RightButton, {}, Middle(&link));
    EXPECT_TRUE(opened_.isEmpty()) << opened_.join(", ").toStdString();
  }));
}

TEST_F(InfoTest, CreditLineOpensTheAuthorWindowModallyOverThisOne) {
  auto autor = std::make_unique<TAutor>();
  Autor = autor.get();
  EXPECT_TRUE(WhileShownModally(*box_, [&] {
    test::ModalWatch watch(box_.get());
    QTest::mouseClick(box_->Copyright, Qt::LeftButton, {}, Middle(box_->Copyright));
    ASSERT_TRUE(watch.Seen()) << "nothing opened";
    EXPECT_EQ(watch.Window(), autor.get());
    EXPECT_FALSE(autor->isVisible());
    EXPECT_TRUE(box_->isVisible());
    EXPECT_EQ(QApplication::activeModalWidget(), box_.get());
  }));
  EXPECT_TRUE(opened_.isEmpty());
  Autor = nullptr;
}

// The window opens with none of its links focused, each time, also after a link had the focus:
// Return and Escape open and close nothing; Tab reaches the credit line first, and Return on
// it opens the author window.
TEST_F(InfoTest, OpensWithNoLinkFocusedSoReturnAndEscapeDoNothing) {
  auto autor = std::make_unique<TAutor>();
  Autor = autor.get();
  for (int showing = 0; showing < 2; ++showing) {
    SCOPED_TRACE(showing);
    EXPECT_TRUE(WhileShownModally(*box_, [&] {
      test::WaitUntil([] { return QApplication::focusWidget() != nullptr; }, 1000);
      EXPECT_EQ(QApplication::focusWidget(), box_.get());
      for (QLabel* link : {box_->Copyright, box_->Internet, box_->MailTo})
        EXPECT_FALSE(link->hasFocus());
      test::ModalWatch watch(box_.get());
      for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape, Qt::Key_Space})
        QTest::keyClick(QApplication::focusWidget(), key);
      QTest::qWait(50);
      EXPECT_FALSE(watch.Seen()) << "a key opened a window";
      EXPECT_TRUE(box_->isVisible());
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      EXPECT_EQ(QApplication::focusWidget(), box_->Copyright);
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
      EXPECT_TRUE(test::WaitUntil([&] { return watch.Seen(); }));
      EXPECT_EQ(watch.Window(), autor.get());
    }));
  }
  EXPECT_TRUE(opened_.isEmpty());
  Autor = nullptr;
}

// As it opens, a screen reader reads the window's name and version with it: they are its
// description, the window's own texts.
TEST_F(InfoTest, TheWindowDescribesItselfByNameAndVersion) {
  EXPECT_EQ(test::AccessibleOf(box_.get())->text(QAccessible::Description),
            "Varudovadure, Version 3.1.4");
}

}  // namespace
}  // namespace varudov
