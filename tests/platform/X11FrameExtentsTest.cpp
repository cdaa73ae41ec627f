// The frame an X11 window manager announces: _NET_FRAME_EXTENTS gives left, right, top and
// bottom in device pixels; the program centres with left, top, right, bottom in Qt's
// device-independent pixels.
#include "platform/desktop/X11FrameExtents.h"

#include <gtest/gtest.h>

#include <QWindow>

namespace varudov {
namespace {

TEST(X11FrameExtentsTest, ExtentsBecomeMarginsInTheWindowsPixels) {
  const struct {
    std::array<std::uint32_t, 4> extents;  // left, right, top, bottom
    double devicePixelRatio;
    QMargins margins;  // left, top, right, bottom
  } cases[] = {
      {{1, 1, 20, 1}, 1.0, QMargins(1, 20, 1, 1)},  // openbox's frame
      {{0, 0, 37, 0}, 1.0, QMargins(0, 37, 0, 0)},  // a title bar alone
      {{4, 6, 30, 2}, 1.0, QMargins(4, 30, 6, 2)},  // no two alike: the order shows
      {{2, 2, 40, 2}, 2.0, QMargins(1, 20, 1, 1)},  // QT_SCALE_FACTOR=2
      {{1, 1, 20, 1}, 2.0, QMargins(1, 10, 1, 1)},  // half pixels rounded as Qt rounds them
      {{0, 0, 0, 0}, 1.0, QMargins()},              // no frame
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FrameMarginsFromExtents(c.extents, c.devicePixelRatio), c.margins)
        << c.extents[0] << "," << c.extents[1] << "," << c.extents[2] << "," << c.extents[3]
        << " at " << c.devicePixelRatio;
  }
}

TEST(X11FrameExtentsTest, NoneAnnouncedOffX11) {
  QWindow window;
  window.create();
  EXPECT_EQ(FrameBeforeMapping(window), std::nullopt);  // the tests run offscreen
}

}  // namespace
}  // namespace varudov
