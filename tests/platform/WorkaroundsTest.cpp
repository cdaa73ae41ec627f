// The work-around switches: which act under which Qt and which VARUDOV_WORKAROUNDS_OFF, and the
// one answer to "on Wayland?" for every platform name Qt may report.
#include "platform/Workarounds.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QString>

#include "platform/wayland/WindowSystem.h"

namespace varudov {
namespace {

TEST(WorkaroundsTest, ActsOnlyWithTheVersionsOfItsFaultUnlessSwitchedOff) {
  const QVersionNumber qt642(6, 4, 2), qt650(6, 5, 0), qt682(6, 8, 2), qt710(7, 1, 0);
  const QVersionNumber orca43(43, 1), orca48(48, 1), none;
  const struct {
    Workaround workaround;
    QVersionNumber runningQt;
    QVersionNumber orca;
    const char* switchedOff;
    bool needed;
  } cases[] = {
      {Workaround::WaylandFrameSettle, qt642, orca43, "", true},
      {Workaround::WaylandFrameSettle, QVersionNumber(6, 4, 3), orca43, "", true},
      {Workaround::WaylandFrameSettle, qt650, orca43, "", false},  // fixed in Qt 6.5
      {Workaround::WaylandFrameSettle, qt710, orca48, "", false},
      {Workaround::SharedMemoryBuffers, qt642, none, "", true},
      {Workaround::SharedMemoryBuffers, qt682, none, "", false},  // fixed in Qt 6.8
      {Workaround::WaylandModalHint, qt642, none, "", true},
      {Workaround::WaylandModalHint, qt682, none, "", false},  // Qt 6.8 tells it: xdg-dialog-v1
      {Workaround::KeepUnmaximized, qt710, orca48, "", true},  // no fixed version known: always
      // Orca's rows follow the installed Orca, whatever Qt runs; none found: they act.
      {Workaround::BoxTextOnButton, qt682, orca43, "", true},
      {Workaround::BoxTextOnButton, qt642, orca48, "", false},  // fixed in Orca 48
      {Workaround::BoxTextOnButton, qt682, none, "", true},
      {Workaround::DescriptionUnlikeName, qt682, orca43, "", false},  // before Orca 48
      {Workaround::DescriptionUnlikeName, qt642, orca48, "", true},
      {Workaround::DescriptionUnlikeName, qt642, QVersionNumber(49, 0), "", true},
      {Workaround::DescriptionUnlikeName, qt642, none, "", true},
      {Workaround::BoardReadByCell, qt682, orca48, "", true},
      {Workaround::WaylandPointerFocus, qt642, orca43, "WaylandPointerFocus", false},
      {Workaround::WaylandPointerFocus, qt642, orca43, "waylandpointerfocus", false},
      {Workaround::WaylandPointerFocus, qt642, orca43, "KeepUnmaximized, WaylandPointerFocus ",
       false},
      {Workaround::WaylandPointerFocus, qt642, orca43, "KeepUnmaximized", true},
      {Workaround::WaylandPointerFocus, qt642, orca43, "WaylandPointer", true},  // whole names
      {Workaround::KeyboardBack, qt642, orca43, "all", false},
      {Workaround::SharedMemoryBuffers, qt642, orca43, "ALL", false},
      {Workaround::OwnTitleBar, qt642, orca43, ",,", true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(
        WorkaroundNeeded(c.workaround, {c.runningQt, c.orca}, QString::fromLatin1(c.switchedOff)),
        c.needed)
        << NameOf(c.workaround) << " under Qt " << c.runningQt.toString().toStdString()
        << " with Orca " << c.orca.toString().toStdString() << " and VARUDOV_WORKAROUNDS_OFF=\""
        << c.switchedOff << "\"";
  }
}

TEST(WorkaroundsTest, EveryRowYieldsToItsOwnName) {
  for (const WorkaroundRow& row : kWorkarounds) {
    EXPECT_STREQ(NameOf(row.workaround), row.name);
    const FoundVersions where = {QVersionNumber(6, 4, 2), Since(row.workaround)};
    EXPECT_TRUE(WorkaroundNeeded(row.workaround, where, QString())) << row.name;
    EXPECT_FALSE(WorkaroundNeeded(row.workaround, where, QString::fromLatin1(row.name)))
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
