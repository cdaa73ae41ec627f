// The fonts of the layouts: each design family asked for by the installed family that stands
// in for it, each request's size and weight kept.
#include "platform/toolkit/Fonts.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontInfo>

namespace varudov {
namespace {

TEST(Fonts, DesignFamiliesAreAskedForByTheirInstalledStandIns) {
  struct Case {
    QString design;
    QString installed;
  };
  const Case cases[] = {{"MS Sans Serif", "Liberation Sans"}, {"Kids", "Comic Neue"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.design.toStdString());
    EXPECT_EQ(InstalledFamily(c.design), c.installed);
    const QFont font = DesignFont(c.design, 13, true);
    EXPECT_EQ(font.family(), c.installed) << "asked for by the installed family";
    EXPECT_EQ(QFontInfo(font).family(), c.installed);
    EXPECT_EQ(QFontInfo(font).pixelSize(), 13);
    EXPECT_TRUE(QFontInfo(font).bold());
  }
  EXPECT_EQ(QFontInfo(DesignFontInPoints("MS Sans Serif", 8)).pointSize(), 8);
  EXPECT_NE(QApplication::font().family(), "Liberation Sans") << "the default font stays Qt's";
}

TEST(Fonts, AFamilyWithoutStandInIsAskedForByItsOwnName) {
  EXPECT_EQ(InstalledFamily("Nirgendwo Sans"), "Nirgendwo Sans");
  const QFont font = DesignFont("Nirgendwo Sans", 10, false);
  EXPECT_EQ(font.family(), "Nirgendwo Sans");
  EXPECT_FALSE(QFontInfo(font).family().isEmpty()) << "the system's substitution decides";
}

TEST(Fonts, EqualRequestsGiveEqualFontsAndOthersDiffer) {
  const QFont first = DesignFont("Kids", 19, true);
  EXPECT_EQ(DesignFont("Kids", 19, true), first);
  EXPECT_NE(DesignFont("Kids", 19, false), first);
  EXPECT_NE(DesignFont("Kids", 13, true), first);
  EXPECT_EQ(DesignFontInPoints("MS Sans Serif", 8), DesignFontInPoints("MS Sans Serif", 8));
  EXPECT_NE(DesignFontInPoints("MS Sans Serif", 8), DesignFont("MS Sans Serif", 8, false));
}

}  // namespace
}  // namespace varudov
