// The work-around switches: which act under which Qt and which VARUDOV_WORKAROUNDS_OFF, and the
// one answer to "on Wayland?" for every platform name Qt may report.
#include "platform/Workarounds.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QString>

#include "platform/wayland/WindowSystem.h"

namespace varudov {
namespace {

TEST(WorkaroundsTest, ActsUnlessSwitchedOffOrFixedInTheRunningQt) {
  const QVersionNumber qt642(6, 4, 2), qt650(6, 5, 0), qt710(7, 1, 0);
  const struct {
    Workaround workaround;
    QVersionNumber runningQt;
    const char* switchedOff;
    bool needed;
  } cases[] = {
      {Workaround::WaylandFrameSettle, qt642, "", true},
      {Workaround::WaylandFrameSettle, QVersionNumber(6, 4, 3), "", true},
      {Workaround::WaylandFrameSettle, qt650, "", false},  // fixed in 6.5
      {Workaround::WaylandFrameSettle, qt710, "", false},
      {Workaround::KeepUnmaximized, qt710, "", true},  // no fixed version known: always
      {Workaround::WaylandPointerFocus, qt642, "WaylandPointerFocus", false},
      {Workaround::WaylandPointerFocus, qt642, "waylandpointerfocus", false},
      {Workaround::WaylandPointerFocus, qt642, "KeepUnmaximized, WaylandPointerFocus ", false},
      {Workaround::WaylandPointerFocus, qt642, "KeepUnmaximized", true},
      {Workaround::WaylandPointerFocus, qt642, "WaylandPointer", true},  // whole names only
      {Workaround::KeyboardBack, qt642, "all", false},
      {Workaround::SharedMemoryBuffers, qt642, "ALL", false},
      {Workaround::OwnTitleBar, qt642, ",,", true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(WorkaroundNeeded(c.workaround, c.runningQt, QString::fromLatin1(c.switchedOff)),
              c.needed)
        << NameOf(c.workaround) << " under Qt " << c.runningQt.toString().toStdString()
        << " with VARUDOV_WORKAROUNDS_OFF=\"" << c.switchedOff << "\"";
  }
}

TEST(WorkaroundsTest, EveryRowActsUnderQt64AndYieldsToItsOwnName) {
  for (const WorkaroundRow& row : kWorkarounds) {
    EXPECT_STREQ(NameOf(row.workaround), row.name);
    EXPECT_TRUE(WorkaroundNeeded(row.workaround, QVersionNumber(6, 4, 2), QString())) << row.name;
    EXPECT_FALSE(
        WorkaroundNeeded(row.workaround, QVersionNumber(6, 4, 2), QString::fromLatin1(row.name)))
        << row.name << " is not switched off by its own name";
  }
}

TEST(WindowSystemTest, OnWaylandForEveryWaylandPlatformOnly) {
  const struct {
    const char* platform;
    bool wayland;
  } cases[] = {
      {"wayland", true},    {"wayland-egl", true}, {"xcb", false},
      {"offscreen", false}, {"minimal", false},    {"", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(IsWaylandPlatform(QString::fromLatin1(c.platform)), c.wayland) << c.platform;
  EXPECT_EQ(OnWayland(), IsWaylandPlatform(QGuiApplication::platformName()));
  EXPECT_FALSE(OnWayland()) << "the widget tests run offscreen";
}

}  // namespace
}  // namespace varudov
