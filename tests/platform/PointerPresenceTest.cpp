// Where the pointer is relative to a window: known from the window's crossings without asking
// the display, from the global position only where the crossings cannot tell, and from the
// crossings alone where a global position means nothing.
#include "platform/desktop/PointerPresence.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QEnterEvent>
#include <QMenu>

#include "tests/support/WidgetTestSupport.h"

namespace varudov {
namespace {

const QRect kFrame(100, 50, 200, 150);

class PointerPresenceTest : public ::testing::Test {
 protected:
  void SetUp() override { window_.setGeometry(kFrame); }

  // A presence whose position source counts its reads and answers `pointer_`.
  std::unique_ptr<PointerPresence> Make(const QString& platform = QStringLiteral("xcb")) {
    return std::make_unique<PointerPresence>(
        &window_,
        [this] {
          ++reads_;
          return pointer_;
        },
        platform);
  }

  void Enter() {
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), kFrame.topLeft() + QPointF(5, 5));
    QCoreApplication::sendEvent(&window_, &enter);
  }
  void Leave() {
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&window_, &leave);
  }

  QWidget window_;
  QPoint pointer_;
  int reads_ = 0;
};

TEST_F(PointerPresenceTest, WhileThePointerIsInsideNoPositionIsRead) {
  const auto presence = Make();
  Enter();
  pointer_ = QPoint(0, 0);  // would count as outside if it were read
  for (int tick = 0; tick < 5; ++tick) EXPECT_TRUE(presence->Inside());
  EXPECT_EQ(reads_, 0);
}

TEST_F(PointerPresenceTest, AfterLeavingTheFrameRuleDecidesWithInclusiveBounds) {
  // Shown, the window has a frame around its client area, which the pointer crosses on its way
  // out.
  window_.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window_));
  const QRect frame = window_.frameGeometry();
  ASSERT_NE(frame, window_.geometry()) << "this platform gives the window no frame";
  const int left = frame.x(), top = frame.y(), width = frame.width(), height = frame.height();
  const struct {
    QPoint pointer;
    bool inside;
  } cases[] = {
      {{left, top}, true},
      {{left + width, top + height}, true},  // one pixel beyond the frame still counts
      {{left + width, top + 10}, true},
      {{left + 10, top + height}, true},
      {{left + width + 1, top + 10}, false},
      {{left + 10, top + height + 1}, false},
      {{left - 1, top + 10}, false},
      {{left + 10, top - 1}, false},
  };
  const auto presence = Make();
  Enter();
  Leave();
  int expectedReads = 0;
  for (const auto& c : cases) {
    pointer_ = c.pointer;
    EXPECT_EQ(presence->Inside(), c.inside) << c.pointer.x() << "," << c.pointer.y();
    EXPECT_EQ(reads_, ++expectedReads) << "after leaving, every question reads the position";
  }
  Enter();
  EXPECT_TRUE(presence->Inside());
  EXPECT_EQ(reads_, expectedReads) << "entering again stops the reads";
}

// Xwayland stops updating the X pointer position once the pointer is over a Wayland surface:
// the last position, over the client area, stays while the pointer is long gone. The Leave
// tells; a position over the client area after it is a stale one.
TEST_F(PointerPresenceTest, AfterALeaveAPositionOverTheClientAreaCountsAsOutside) {
  const QPoint cases[] = {
      kFrame.center(),
      kFrame.topLeft(),
      kFrame.bottomRight(),  // the last pixel of the client area
      {kFrame.x() + 10, kFrame.y()},
  };
  const auto presence = Make();
  for (const QPoint pointer : cases) {
    pointer_ = pointer;
    Enter();
    EXPECT_TRUE(presence->Inside());
    Leave();
    EXPECT_FALSE(presence->Inside()) << pointer.x() << "," << pointer.y();
    EXPECT_FALSE(presence->Inside()) << "also at the next tick";
  }
  Enter();
  EXPECT_TRUE(presence->Inside()) << "entering again counts";
}

// A modal box holds the crossings back: Qt sends a Leave of its own as the box opens, and the
// pointer may come back over the window unheard while the box is open. Until the next crossing
// the position decides, also once the box has closed.
TEST_F(PointerPresenceTest, AroundAModalBoxThePositionDecidesUntilTheNextCrossing) {
  window_.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window_));
  const auto presence = Make();
  Enter();
  Leave();
  pointer_ = window_.geometry().center();
  QDialog box;
  box.setModal(true);
  box.show();
  ASSERT_EQ(QApplication::activeModalWidget(), &box);
  Leave();
  EXPECT_TRUE(presence->Inside());
  box.hide();
  EXPECT_TRUE(presence->Inside()) << "after the box the pointer may rest on the window";
  pointer_ = window_.frameGeometry().bottomRight() + QPoint(5, 5);
  EXPECT_FALSE(presence->Inside());
}

TEST_F(PointerPresenceTest, BeforeTheFirstCrossingThePositionDecides) {
  const auto presence = Make();
  pointer_ = kFrame.bottomRight() + QPoint(5, 5);
  EXPECT_FALSE(presence->Inside());
  pointer_ = kFrame.center();
  EXPECT_TRUE(presence->Inside());
  EXPECT_EQ(reads_, 2);
}

TEST_F(PointerPresenceTest, AModalBoxHoldsBackTheCrossingsSoThePositionDecides) {
  const auto presence = Make();
  Enter();
  QDialog box;
  box.setModal(true);
  box.show();
  ASSERT_EQ(QApplication::activeModalWidget(), &box);
  pointer_ = kFrame.bottomRight() + QPoint(5, 5);
  EXPECT_FALSE(presence->Inside());
  EXPECT_EQ(reads_, 1);
  box.hide();
  EXPECT_TRUE(presence->Inside());
  EXPECT_EQ(reads_, 1);
}

TEST_F(PointerPresenceTest, AHeldButtonHoldsBackTheCrossingsSoThePositionDecides) {
  window_.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window_));
  const auto presence = Make();
  Enter();
  pointer_ = window_.frameGeometry().bottomRight() + QPoint(5, 5);
  QTest::mousePress(&window_, Qt::RightButton, {}, QPoint(5, 5));
  ASSERT_NE(QGuiApplication::mouseButtons(), Qt::NoButton);
  EXPECT_FALSE(presence->Inside());
  EXPECT_EQ(reads_, 1);
  QTest::mouseRelease(&window_, Qt::RightButton, {}, QPoint(5, 5));
  Enter();
  EXPECT_TRUE(presence->Inside());
  EXPECT_EQ(reads_, 1);
}

// Every platform name of Qt's Wayland plugin counts as Wayland. Without a word of the program's
// own title bar (Qt's bar, or the pointer not on it yet) the crossings alone decide.
TEST_F(PointerPresenceTest, OnWaylandWithoutTheTitleBarsWordTheCrossingsDecide) {
  for (const char* platform : {"wayland", "wayland-egl"}) {
    SCOPED_TRACE(platform);
    const auto presence = Make(QString::fromLatin1(platform));
    pointer_ = kFrame.center();  // meaningless there: never read
    EXPECT_FALSE(presence->Inside()) << "no crossing yet: not known to be inside";
    Enter();
    EXPECT_TRUE(presence->Inside());
    Leave();
    EXPECT_FALSE(presence->Inside());
    QDialog box;
    box.setModal(true);
    box.show();
    Enter();
    EXPECT_TRUE(presence->Inside());
    EXPECT_EQ(reads_, 0);
  }
}

// The program's own title bar tells through a child of the window (plugins/titlebar/TitleBar.h,
// FrameTeller) whether the pointer rests on it; here a stand-in with the same name and property.
// After the Leave Qt sends for the move onto the bar, its word decides; the window's own Enter
// wins over it. The Wayland tests show it with the plugin on a compositor.
TEST_F(PointerPresenceTest, OnWaylandAfterALeaveTheOwnTitleBarTells) {
  window_.winId();  // the window's QWindow, which the title bar's teller is a child of
  QObject teller(window_.windowHandle());
  teller.setObjectName(QStringLiteral("varudovadure-title-bar"));
  teller.setProperty("pointerOnFrame", true);
  const auto presence = Make(QStringLiteral("wayland"));
  Enter();
  Leave();  // onto the title bar
  EXPECT_TRUE(presence->Inside()) << "resting on the title bar";
  teller.setProperty("pointerOnFrame", false);  // off the bar, onto the desktop
  EXPECT_FALSE(presence->Inside());
  Enter();
  EXPECT_TRUE(presence->Inside());
  EXPECT_EQ(reads_, 0);
}

// While a menu holds the pointer Qt sends a Leave of its own: whether the pointer is still on
// the window's surface (a cell under the open menu) is then the title bar's word as well.
TEST_F(PointerPresenceTest, OnWaylandWhileAMenuHoldsThePointerTheOwnTitleBarTells) {
  window_.winId();
  QObject teller(window_.windowHandle());
  teller.setObjectName(QStringLiteral("varudovadure-title-bar"));
  teller.setProperty("pointerOnWindow", true);
  const auto presence = Make(QStringLiteral("wayland"));
  Enter();
  QMenu menu;
  menu.addAction(QStringLiteral("Neues Spiel"));
  menu.popup(kFrame.center());
  ASSERT_TRUE(QApplication::activePopupWidget());
  Leave();  // Qt's grab Leave: the pointer rests on the board
  EXPECT_TRUE(presence->Inside()) << "resting on the window while the menu is open";
  teller.setProperty("pointerOnWindow", false);  // onto the menu or off the window
  EXPECT_FALSE(presence->Inside());
  menu.close();
  EXPECT_EQ(reads_, 0);
}

TEST(PointerPresenceDefaults, ReadsTheCursorAndTheApplicationsPlatform) {
  QWidget window;
  window.setGeometry(kFrame);
  const PointerPresence presence(&window);
  QCursor::setPos(kFrame.bottomRight() + QPoint(20, 20));
  if (QCursor::pos() != kFrame.bottomRight() + QPoint(20, 20))
    GTEST_SKIP() << "this platform cannot place the pointer";
  EXPECT_FALSE(presence.Inside());
  QCursor::setPos(kFrame.center());
  EXPECT_TRUE(presence.Inside());
}

}  // namespace
}  // namespace varudov
