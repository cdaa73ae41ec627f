// The status bar as assistive tools see it: a status bar whose panels are labels named by
// their texts, with a name change for every changed text and none for an unchanged one.
#include <gtest/gtest.h>

#include <QAccessible>
#include <memory>

#include "platform/toolkit/StatusBar.h"
#include "tests/support/AccessibilitySupport.h"
#include "tests/support/WidgetTestSupport.h"

namespace varudov {
namespace {

using test::AccessibleEventRecorder;
using test::AccessibleOf;
using test::NameOf;

class StatusBarAccessibleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    bar_->resize(345, 26);
    bar_->AddPanel(230, QStringLiteral(" Entfernung"));
    bar_->AddPanel(100, QStringLiteral(" Koordinaten"));
    bar_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(bar_.get()));
  }

  QAccessibleInterface* Bar() const { return AccessibleOf(bar_.get()); }

  std::unique_ptr<TStatusBar> bar_ = std::make_unique<TStatusBar>(26, QColor(255, 0, 0));
};

// The events, which flow only where the platform's accessibility is on.
class StatusBarAccessibleEvents : public StatusBarAccessibleTest {
 protected:
  void SetUp() override {
    VARUDOV_SKIP_WITHOUT_ACCESSIBILITY_EVENTS();
    StatusBarAccessibleTest::SetUp();
  }
};

TEST_F(StatusBarAccessibleTest, IsAStatusBarOfTwoLabelsNamedByTheirTexts) {
  ASSERT_NE(Bar(), nullptr);
  EXPECT_EQ(Bar()->role(), QAccessible::StatusBar);
  ASSERT_EQ(Bar()->childCount(), 2);
  EXPECT_EQ(Bar()->child(2), nullptr);
  const QString texts[] = {" Entfernung", " Koordinaten"};
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    QAccessibleInterface* panel = Bar()->child(i);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->role(), QAccessible::StaticText);
    EXPECT_EQ(NameOf(panel), texts[i]);
    EXPECT_EQ(panel->parent(), Bar());
    EXPECT_EQ(Bar()->indexOfChild(panel), i);
    const QRect expected(bar_->mapToGlobal(bar_->PanelRect(i).topLeft()),
                         bar_->PanelRect(i).size());
    EXPECT_EQ(panel->rect(), expected);
    EXPECT_EQ(Bar()->childAt(expected.center().x(), expected.center().y()), panel);
  }
  bar_->SetPanelText(1, QStringLiteral(" Koordinaten: (7,2)"));
  EXPECT_EQ(NameOf(Bar()->child(1)), " Koordinaten: (7,2)");
}

TEST_F(StatusBarAccessibleEvents, EveryChangedTextSendsANameChangeOfItsPanel) {
  AccessibleEventRecorder recorder;
  bar_->SetPanelText(0, QStringLiteral(" Entfernungen: (3,00)"));
  bar_->SetPanelText(1, QStringLiteral(" Koordinaten: (3,4)"));
  bar_->SetPanelText(1, QStringLiteral(" Koordinaten: (3,4)"));  // unchanged: no event
  bar_->SetPanelText(1, QStringLiteral(" Koordinaten: "));
  const auto first = recorder.Of(QAccessible::NameChanged, bar_->PanelLabel(0));
  ASSERT_EQ(first.size(), 1u);
  EXPECT_EQ(first[0].name, " Entfernungen: (3,00)");
  const auto second = recorder.Of(QAccessible::NameChanged, bar_->PanelLabel(1));
  ASSERT_EQ(second.size(), 2u);
  EXPECT_EQ(second[0].name, " Koordinaten: (3,4)");
  EXPECT_EQ(second[1].name, " Koordinaten: ");
  EXPECT_TRUE(recorder.Of(QAccessible::NameChanged, bar_.get()).empty());
}

TEST_F(StatusBarAccessibleTest, PanelsGoWithTheBar) {
  const QAccessible::Id panel = QAccessible::uniqueId(Bar()->child(0));
  bar_.reset();
  EXPECT_EQ(QAccessible::accessibleInterface(panel), nullptr);
}

}  // namespace
}  // namespace varudov
