// The status panels are laid out for the metrics of Liberation Sans, the stand-in for
// "MS Sans Serif" that the package depends on: the widest text the game can write into each
// panel must fit inside it whole, or the player loses part of a readout.
#include <gtest/gtest.h>

#include <QFontInfo>
#include <QFontMetrics>
#include <algorithm>
#include <string>
#include <vector>

#include "core/Spiel.h"
#include "tests/core/RecordingWindow.h"
#include "tests/support/MainWindowFixture.h"

namespace varudov::test {
namespace {

// Hides the chests on the given cells, in order.
class ChestsOn : public Zufall {
 public:
  explicit ChestsOn(const std::vector<Cell>& cells) {
    for (const Cell& c : cells) {
      draws_.push_back(c.col);
      draws_.push_back(c.row);
    }
  }
  void Randomize() override {}
  std::int32_t Random(std::int32_t) override { return draws_.at(next_++); }

 private:
  std::vector<std::int32_t> draws_;
  std::size_t next_ = 0;
};

std::vector<Cell> AllCells() {
  std::vector<Cell> cells;
  for (int col = 0; col < Spalten; ++col) {
    for (int row = 0; row < Zeilen; ++row) cells.push_back({col, row});
  }
  return cells;
}

int SquaredDistance(Cell a, Cell b) {
  return (a.col - b.col) * (a.col - b.col) + (a.row - b.row) * (a.row - b.row);
}

// The distance list the game writes after digging `dug` with the four chests hidden on the
// cells farthest from it (four distances, as many of them 10 or more as the board allows: the
// longest list a dig can give), for every dug cell and both decimal separators.
std::vector<std::string> LongestDistanceLists() {
  std::vector<std::string> lists;
  for (const char* separator : {".", ","}) {
    for (const Cell dug : AllCells()) {
      std::vector<Cell> others = AllCells();
      std::erase_if(others, [dug](Cell c) { return c.col == dug.col && c.row == dug.row; });
      std::stable_sort(others.begin(), others.end(), [dug](Cell a, Cell b) {
        return SquaredDistance(a, dug) > SquaredDistance(b, dug);
      });
      others.resize(Truhen);

      RecordingWindow fenster;
      TSpiel spiel(fenster, std::make_unique<ChestsOn>(others));
      spiel.SetDecimalSeparator(separator);
      spiel.VersteckenClick();
      spiel.SpielFeldMouseDown(ssLeft, Mitte(dug.col), Mitte(dug.row));
      lists.push_back(fenster.status0);
    }
  }
  return lists;
}

class StatusPanelFitTest : public MainWindowFixture {
 protected:
  // The widest of the texts in the bar's own font, with the text that gives it.
  std::pair<int, QString> Widest(const std::vector<QString>& texts) const {
    const QFontMetrics metrics = sf->StatusBar->fontMetrics();
    std::pair<int, QString> widest{-1, {}};
    for (const QString& text : texts) {
      widest = std::max(widest, {metrics.horizontalAdvance(text), text});
    }
    return widest;
  }

  // Shows the text in the panel and measures it as the bar draws it.
  int DrawnWidth(int panel, const QString& text) {
    sf->StatusBar->SetPanelText(panel, text);
    return QFontMetrics(sf->StatusBar->TextFont(panel), sf->StatusBar).horizontalAdvance(text);
  }
  int Room(int panel) const { return sf->StatusBar->TextRect(panel).width(); }
};

TEST_F(StatusPanelFitTest, TheStatusBarDrawsWithLiberationSans) {
  CreateWindow();
  EXPECT_EQ(QFontInfo(sf->StatusBar->font()).family(), QStringLiteral("Liberation Sans"))
      << "the panels are laid out for Liberation Sans (Debian package fonts-liberation2)";
}

TEST_F(StatusPanelFitTest, TheLongestDistanceListFitsPanel0) {
  CreateWindow();
  std::vector<QString> texts;
  for (const std::string& list : LongestDistanceLists()) {
    texts.push_back(QString::fromStdString(list));
  }
  const QString text = Widest(texts).second;
  ASSERT_EQ(text.count(QLatin1Char('(')), Truhen) << text.toStdString();
  EXPECT_LE(DrawnWidth(0, text), Room(0))
      << '"' << text.toStdString() << "\" is drawn " << DrawnWidth(0, text)
      << " pixels wide, panel 0 has room for " << Room(0);
}

// A list of four distances under 10, the common case, keeps the bar's own font.
TEST_F(StatusPanelFitTest, AListThatFitsIsDrawnInTheBarsOwnFont) {
  CreateWindow();
  const QString text = QStringLiteral(" Entfernungen: (9.90)  (9.22)  (8.94)  (9.85)  ");
  sf->StatusBar->SetPanelText(0, text);
  EXPECT_EQ(sf->StatusBar->TextFont(0), sf->StatusBar->font());
}

TEST_F(StatusPanelFitTest, TheWidestCoordinatesFitPanel1InTheBarsOwnFont) {
  CreateWindow();
  std::vector<QString> texts;
  for (const Cell c : AllCells()) {
    const QPoint centre = CellCentreOnBoard(c);
    sf->SpielFeldMouseMove(TShiftState(), centre.x(), centre.y());
    texts.push_back(sf->StatusBar->PanelText(1));
  }
  const auto [width, text] = Widest(texts);
  ASSERT_TRUE(text.contains(QLatin1Char(','))) << text.toStdString();
  EXPECT_LE(width, Room(1)) << '"' << text.toStdString() << "\" is " << width
                            << " pixels wide, panel 1 has room for " << Room(1);
}

}  // namespace
}  // namespace varudov::test
