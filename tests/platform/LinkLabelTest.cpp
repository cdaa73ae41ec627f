// The link label: hot while the pointer is over it or it has the focus, clicked by a left
// click, Return or Space, reached with Tab, and a link with a press action for assistive
// tools.
#include "platform/toolkit/LinkLabel.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QSignalSpy>
#include <memory>

#include "tests/support/AccessibilitySupport.h"
#include "tests/support/WidgetTestSupport.h"

namespace varudov {
namespace {

using test::AccessibleOf;

// A window with a plain widget that can take the focus, then the link.
class LinkLabelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window_.resize(300, 100);
    other_->setFocusPolicy(Qt::StrongFocus);
    other_->setGeometry(0, 0, 100, 100);
    link_->setText(QStringLiteral("www.varudov.example"));
    link_->setGeometry(150, 40, 140, 20);
    window_.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window_));
    window_.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window_));
    other_->setFocus();
    QTest::mouseMove(other_, QPoint(50, 50));
    QCoreApplication::processEvents();
  }

  void PointerTo(QWidget* widget) {
    QTest::mouseMove(widget, widget->rect().center());
    QCoreApplication::processEvents();
  }

  QWidget window_;
  QWidget* other_ = new QWidget(&window_);
  TLinkLabel* link_ = new TLinkLabel(&window_);
  QSignalSpy entered_{link_, &TLinkLabel::entered};
  QSignalSpy left_{link_, &TLinkLabel::left};
  QSignalSpy clicked_{link_, &TLinkLabel::clicked};
};

TEST_F(LinkLabelTest, PointerAndFocusMakeItHotAndItCoolsOnlyWhenBothAreGone) {
  PointerTo(link_);
  EXPECT_TRUE(link_->IsHot());
  EXPECT_EQ(entered_.count(), 1);

  test::TypeKey(&window_, Qt::Key_Tab);  // the focus comes while the pointer is there
  ASSERT_TRUE(link_->hasFocus());
  PointerTo(other_);
  EXPECT_TRUE(link_->IsHot()) << "still focused";
  EXPECT_EQ(left_.count(), 0);

  other_->setFocus();
  EXPECT_FALSE(link_->IsHot());
  EXPECT_EQ(entered_.count(), 1);
  EXPECT_EQ(left_.count(), 1);

  link_->setFocus(Qt::TabFocusReason);
  EXPECT_EQ(entered_.count(), 2) << "the focus alone makes it hot";
  other_->setFocus();
  EXPECT_EQ(left_.count(), 2);
  EXPECT_EQ(clicked_.count(), 0);
}

TEST_F(LinkLabelTest, TabReachesItAClickDoesNotFocusIt) {
  EXPECT_EQ(link_->focusPolicy(), Qt::TabFocus);
  QTest::mouseClick(link_, Qt::LeftButton, {}, link_->rect().center());
  EXPECT_EQ(clicked_.count(), 1);
  EXPECT_FALSE(link_->hasFocus());
}

TEST_F(LinkLabelTest, OnlyALeftPressAndReleaseOverItClicks) {
  QTest::mouseClick(link_, Qt::RightButton, {}, link_->rect().center());
  QTest::mouseClick(link_, Qt::MiddleButton, {}, link_->rect().center());
  QTest::mousePress(link_, Qt::LeftButton, {}, link_->rect().center());
  QTest::mouseRelease(link_, Qt::LeftButton, {}, QPoint(-20, 5));  // released beside it
  EXPECT_EQ(clicked_.count(), 0);
  QTest::mouseClick(link_, Qt::LeftButton, {}, link_->rect().center());
  EXPECT_EQ(clicked_.count(), 1);
}

TEST_F(LinkLabelTest, ReturnAndSpaceClickItWhileItHasTheFocus) {
  QTest::keyClick(other_, Qt::Key_Return);
  EXPECT_EQ(clicked_.count(), 0) << "not focused";
  link_->setFocus(Qt::TabFocusReason);
  struct Case {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    int clicks;
  };
  const Case cases[] = {
      {Qt::Key_Return, Qt::NoModifier, 1},    {Qt::Key_Space, Qt::NoModifier, 1},
      {Qt::Key_Enter, Qt::KeypadModifier, 1}, {Qt::Key_Return, Qt::ControlModifier, 0},
      {Qt::Key_Space, Qt::AltModifier, 0},    {Qt::Key_Escape, Qt::NoModifier, 0},
      {Qt::Key_A, Qt::NoModifier, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(QKeySequence(c.key | c.modifiers).toString().toStdString());
    clicked_.clear();
    QTest::keyClick(link_, c.key, c.modifiers);
    EXPECT_EQ(clicked_.count(), c.clicks);
  }
}

TEST_F(LinkLabelTest, AssistiveToolsSeeALinkWhosePressActionClicksIt) {
  QAccessibleInterface* iface = AccessibleOf(link_);
  ASSERT_NE(iface, nullptr);
  EXPECT_EQ(iface->role(), QAccessible::Link);
  EXPECT_EQ(iface->text(QAccessible::Name), "www.varudov.example");
  EXPECT_TRUE(iface->state().focusable);
  EXPECT_TRUE(iface->state().linked);
  QAccessibleActionInterface* actions = iface->actionInterface();
  ASSERT_NE(actions, nullptr);
  ASSERT_FALSE(actions->actionNames().isEmpty());
  EXPECT_EQ(actions->actionNames().front(), QAccessibleActionInterface::pressAction());
  EXPECT_EQ(actions->keyBindingsForAction(QAccessibleActionInterface::pressAction()),
            QStringList({"Return", "Space"}));

  // The click comes from the event loop, not from inside the tool's call.
  actions->doAction(QAccessibleActionInterface::pressAction());
  EXPECT_EQ(clicked_.count(), 0);
  EXPECT_TRUE(QTest::qWaitFor([&] { return clicked_.count() == 1; }));

  link_->setText(QStringLiteral("spiel@varudov.example"));
  EXPECT_EQ(iface->text(QAccessible::Name), "spiel@varudov.example") << "follows the text";
}

}  // namespace
}  // namespace varudov
