// The title bar's layout: which buttons a window's flags give and where, the room its title has
// and where the title stands in it, and what the pointer is over.
#include "plugins/titlebar/TitleBarLayout.h"

#include <gtest/gtest.h>

#include <QList>
#include <QRectF>

namespace varudov {
namespace {

using Button = TitleBarLayout::Button;
using Kind = TitleBarLayout::Hit::Kind;

constexpr Qt::WindowFlags kClose = Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
constexpr Qt::WindowFlags kMinimize = kClose | Qt::WindowMinimizeButtonHint;
constexpr Qt::WindowFlags kAll = kMinimize | Qt::WindowMaximizeButtonHint;

// One button's 18 px square, 6 px below the bar's top.
QRectF Square(qreal left) {
  return QRectF(left, 6, 18, 18);
}

struct LayoutCase {
  const char* what;
  int width;  // of the surface, frame included
  Qt::WindowFlags flags;
  bool resizable;
  bool hasIcon;
  QList<TitleBarLayout::Placed> buttons;  // right to left
  qreal titleLeft, titleRight;
};

class TitleBarLayoutTest : public testing::TestWithParam<LayoutCase> {};

TEST_P(TitleBarLayoutTest, PlacesTheOfferedButtonsAndLeavesTheTitleTheRest) {
  const LayoutCase& c = GetParam();
  const TitleBarLayout layout =
      TitleBarLayout::For(QSize(c.width, 200), c.flags, c.resizable, c.hasIcon);
  ASSERT_EQ(layout.buttons.size(), c.buttons.size()) << c.what;
  for (qsizetype i = 0; i < c.buttons.size(); ++i) {
    EXPECT_EQ(layout.buttons[i].button, c.buttons[i].button) << c.what << ", button " << i;
    EXPECT_EQ(layout.buttons[i].rect, c.buttons[i].rect) << c.what << ", button " << i;
  }
  EXPECT_EQ(layout.icon, c.hasIcon ? QRectF(8, 4, 22, 22) : QRectF()) << c.what;
  EXPECT_EQ(layout.titleLeft, c.titleLeft) << c.what;
  EXPECT_EQ(layout.titleRight, c.titleRight) << c.what;
}

// The main window (357 px: 351 client + 6 frame) and Der Autor's (195 px) among them.
INSTANTIATE_TEST_SUITE_P(
    FlagsAndWidths, TitleBarLayoutTest,
    testing::Values(LayoutCase{"fixed main window: close, minimize; no maximize",
                               357,
                               kAll,
                               false,
                               true,
                               {{Button::Close, Square(331)}, {Button::Minimize, Square(308)}},
                               35,
                               303},
                    LayoutCase{"resizable window: all three",
                               357,
                               kAll,
                               true,
                               true,
                               {{Button::Close, Square(331)},
                                {Button::Maximize, Square(308)},
                                {Button::Minimize, Square(285)}},
                               35,
                               280},
                    LayoutCase{"maximize asked for but not resizable",
                               400,
                               kClose | Qt::WindowMaximizeButtonHint,
                               false,
                               false,
                               {{Button::Close, Square(374)}},
                               8,
                               369},
                    LayoutCase{"maximize without minimize",
                               400,
                               kClose | Qt::WindowMaximizeButtonHint,
                               true,
                               false,
                               {{Button::Close, Square(374)}, {Button::Maximize, Square(351)}},
                               8,
                               346},
                    LayoutCase{"a box: close alone",
                               195,
                               kClose,
                               false,
                               true,
                               {{Button::Close, Square(169)}},
                               35,
                               164},
                    LayoutCase{"minimize without close",
                               300,
                               Qt::Window | Qt::WindowMinimizeButtonHint,
                               false,
                               false,
                               {{Button::Minimize, Square(274)}},
                               8,
                               269},
                    LayoutCase{"no buttons: the title reaches the frame",
                               300,
                               Qt::Window | Qt::WindowTitleHint,
                               true,
                               true,
                               {},
                               35,
                               292}));

struct TitleCase {
  const char* what;
  int width;
  Qt::WindowFlags flags;
  qreal titleWidth;  // as measured, after eliding to the room
  qreal x;
};

class TitlePlaceTest : public testing::TestWithParam<TitleCase> {};

// Der Autor's 195 px bar with close alone leaves 35..164, 129 px, to the title; the fixed main
// window's 357 px bar with close and minimize 35..303.
TEST_P(TitlePlaceTest, CentredWhereTheRoomAllowsElseAgainstTheButtons) {
  const TitleCase& c = GetParam();
  const TitleBarLayout layout = TitleBarLayout::For(QSize(c.width, 100), c.flags, false, true);
  EXPECT_EQ(layout.TitleX(c.titleWidth), c.x) << c.what;
  EXPECT_LE(layout.TitleX(c.titleWidth) + std::min(c.titleWidth, layout.TitleRoom()),
            layout.titleRight)
      << c.what << ": runs into the buttons";
}

INSTANTIATE_TEST_SUITE_P(
    Titles, TitlePlaceTest,
    testing::Values(TitleCase{"fits: centred over the whole bar", 195, kClose, 61, 67},
                    TitleCase{"fits, but centred it would meet the buttons: moved left", 357,
                              kMinimize, 260, 43},
                    TitleCase{"fills the room exactly", 195, kClose, 129, 35},
                    TitleCase{"cut to the room: starts after the icon", 195, kClose, 125, 35},
                    TitleCase{"wide bar, short title: centred", 800, kClose, 100, 350}));

TEST(TitleBarLayoutRoom, ATitleIsCutOnlyWhereItMeetsTheButtons) {
  // The room ends 5 px before the leftmost button, whatever buttons the flags give.
  for (const Qt::WindowFlags flags : {kClose, kMinimize, kAll}) {
    for (const bool resizable : {false, true}) {
      const TitleBarLayout layout = TitleBarLayout::For(QSize(357, 100), flags, resizable, true);
      EXPECT_EQ(layout.titleRight, layout.buttons.last().rect.left() - 5);
      EXPECT_EQ(layout.TitleRoom(), layout.titleRight - 35);
    }
  }
}

struct HitCase {
  const char* what;
  QPointF at;
  bool resizable;
  Kind kind;
  Qt::Edges edges;
  Button button;
};

class TitleBarHitTest : public testing::TestWithParam<HitCase> {};

// A 357 × 433 surface (351 × 400 client) with close and minimize (and maximize when resizable).
TEST_P(TitleBarHitTest, TellsWhatThePointerIsOver) {
  const HitCase& c = GetParam();
  const TitleBarLayout layout = TitleBarLayout::For(QSize(357, 433), kAll, c.resizable, true);
  const TitleBarLayout::Hit hit = layout.At(c.at);
  EXPECT_EQ(hit.kind, c.kind) << c.what;
  EXPECT_EQ(hit.edges, c.edges) << c.what;
  EXPECT_EQ(hit.button, c.button) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Points, TitleBarHitTest,
    testing::Values(
        HitCase{"client area", {100, 100}, false, Kind::Client, {}, Button::None},
        HitCase{"client area's first row", {3, 30}, true, Kind::Client, {}, Button::None},
        HitCase{"bar between icon and buttons", {150, 15}, false, Kind::Bar, {}, Button::None},
        HitCase{"close button", {340, 15}, false, Kind::Button, {}, Button::Close},
        HitCase{"close button's corner", {331, 6}, false, Kind::Button, {}, Button::Close},
        HitCase{"just left of close", {330.5, 15}, false, Kind::Bar, {}, Button::None},
        HitCase{"minimize of a fixed window", {315, 15}, false, Kind::Button, {}, Button::Minimize},
        HitCase{"maximize of a resizable one", {315, 15}, true, Kind::Button, {}, Button::Maximize},
        HitCase{
            "top edge of a fixed window: the bar", {150, 1}, false, Kind::Bar, {}, Button::None},
        HitCase{
            "top edge of a resizable one", {150, 1}, true, Kind::Edges, Qt::TopEdge, Button::None},
        HitCase{
            "top-left corner", {0, 0}, true, Kind::Edges, Qt::TopEdge | Qt::LeftEdge, Button::None},
        HitCase{"bottom-right corner",
                {356, 432},
                true,
                Kind::Edges,
                Qt::BottomEdge | Qt::RightEdge,
                Button::None},
        HitCase{"side frame of a fixed window", {1, 200}, false, Kind::Frame, {}, Button::None}));

}  // namespace
}  // namespace varudov
