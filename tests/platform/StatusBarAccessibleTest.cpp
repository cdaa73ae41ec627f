// The status bar as assistive tools see it: a status bar whose panels are labels named by
// their texts, with a name change for every changed text and none for an unchanged one.
#include <gtest/gtest.h>

#include <QAccessible>
#include <memory>
#include <vector>

#include "platform/accessibility/Announcement.h"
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

// Announced one after the other, more than a bar's notifications in a row.
const std::vector<QString> kTexts = {
    "Maulwurf", " Entfernungen: (3,16)  ", "Varudovadure", "a", "b", "Truhe"};

#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
// What the bar announces a screen reader speaks at once: each text an announcement of the bar's
// window, in order, from the window itself (Orca 48 drops a second one within 0.1 s from any
// other object); no notification shows.
TEST_F(StatusBarAccessibleEvents, EachAnnouncementIsAnAnnouncementOfTheBarsWindow) {
  AccessibleEventRecorder recorder;
  for (const QString& text : kTexts) bar_->Announce(text);

  std::vector<QString> announced;
  for (const auto& event : recorder.Of(QAccessible::Announcement)) {
    EXPECT_EQ(event.object.data(), static_cast<QObject*>(bar_->window()));
    announced.push_back(event.message);
  }
  EXPECT_EQ(announced, kTexts);
  EXPECT_TRUE(recorder.Of(QAccessible::ObjectShow).empty());
  EXPECT_EQ(Bar()->childCount(), 2);
}
#else
// What the bar announces a screen reader speaks at once: each text shows a notification of the
// bar named by it, one after the other, more than its notifications in a row still each by its
// own text; nothing of them is seen or takes the focus.
TEST_F(StatusBarAccessibleEvents, EachAnnouncementShowsANotificationOfTheBarNamedByItsText) {
  AccessibleEventRecorder recorder;
  for (const QString& text : kTexts) bar_->Announce(text);

  std::vector<QString> shown;
  for (const auto& event : recorder.Of(QAccessible::ObjectShow)) {
    auto* widget = qobject_cast<QWidget*>(event.object.data());
    ASSERT_NE(widget, nullptr);
    QAccessibleInterface* notification = AccessibleOf(widget);
    ASSERT_NE(notification, nullptr);
    EXPECT_EQ(notification->role(), QAccessible::Notification);
    EXPECT_EQ(notification->parent(), Bar());
    EXPECT_TRUE(widget->isHidden()) << "hidden again at once";
    EXPECT_TRUE(widget->size().isEmpty());
    EXPECT_EQ(widget->focusPolicy(), Qt::NoFocus);
    shown.push_back(event.name);
  }
  EXPECT_EQ(shown, kTexts);
  EXPECT_EQ(Bar()->childCount(), 2 + kAnnouncementSlots);
  EXPECT_EQ(NameOf(Bar()->child(0)), " Entfernung") << "the panels stay first";
}
#endif

}  // namespace
}  // namespace varudov
