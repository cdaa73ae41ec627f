// Start-up loads no font for the help windows: the font files the program has open grow
// only when a help window is first shown. One test in a program of its own, so that nothing
// has loaded a font before it.
#include <QFile>
#include <QSet>
#include <QStringList>
#include <memory>

#include "platform/toolkit/Fonts.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/SecondaryWindowSupport.h"
#include "ui/About.h"
#include "ui/Info.h"
#include "ui/Regeln.h"

namespace varudov::test {
namespace {

// The font files mapped into the process: FreeType maps every face it opens.
QSet<QString> OpenFontFiles() {
  QSet<QString> files;
  QFile maps(QStringLiteral("/proc/self/maps"));
  if (!maps.open(QIODevice::ReadOnly | QIODevice::Text)) return files;
  static const QStringList kSuffixes = {".ttf", ".otf", ".ttc", ".pfb", ".pcf", ".pcf.gz"};
  for (const QString& line : QString::fromUtf8(maps.readAll()).split(QLatin1Char('\n'))) {
    const QString path = line.section(QLatin1Char(' '), 5).trimmed();
    for (const QString& suffix : kSuffixes) {
      if (path.endsWith(suffix, Qt::CaseInsensitive)) files.insert(path);
    }
  }
  return files;
}

class StartupFontsTest : public MainWindowFixture {};

TEST_F(StartupFontsTest, HelpWindowsLoadTheirFontsOnlyAtTheirFirstShowing) {
  if (!QFile::exists(QStringLiteral("/proc/self/maps"))) GTEST_SKIP() << "no /proc here";
  if (InstalledFamily("Kids") == "Kids") GTEST_SKIP() << "no stand-in for Kids installed";

  // As the program starts: the main window, then the three help windows, then the first frame.
  CreateWindow();
  auto infoBox = std::make_unique<TInfoBox>();
  auto autor = std::make_unique<TAutor>();
  auto regelnBox = std::make_unique<TRegelnBox>();
  sf->repaint();
  QCoreApplication::processEvents();
  const QSet<QString> atStart = OpenFontFiles();
  ASSERT_FALSE(atStart.isEmpty()) << "the main window's own fonts show no mapped files";

  // The rules are all in Kids, which nothing before them uses.
  ASSERT_TRUE(ShownOnce(*regelnBox));
  const QSet<QString> afterRegeln = OpenFontFiles();
  EXPECT_FALSE((afterRegeln - atStart).isEmpty()) << "the rules window's font was there before";

  // Bold "MS Sans Serif" is the information window's alone.
  ASSERT_TRUE(ShownOnce(*infoBox));
  EXPECT_FALSE((OpenFontFiles() - afterRegeln).isEmpty())
      << "the information window's fonts were there before";
}

}  // namespace
}  // namespace varudov::test
