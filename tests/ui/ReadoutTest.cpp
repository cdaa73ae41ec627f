// The pointer readouts of the main window: hover, drag, margin and timer.
#include <QCursor>

#include "tests/support/MainWindowFixture.h"

namespace varudov::test {
namespace {

class ReadoutTest : public MainWindowFixture {
 protected:
  void StartGame() {
    CreateWindow();
    ChooseLevelAndHide(sf->Level1);
  }
  // Moves the pointer to a board position (cell-area pixels).
  void MoveTo(QPoint boardPos) { QTest::mouseMove(sf->SpielFeld, TStringGrid::ToWidget(boardPos)); }
  void MoveTo(Cell c) { QTest::mouseMove(sf->SpielFeld, CellCentre(c)); }
  // Puts the platform's pointer at a screen position and delivers the window crossing this
  // reports. Offscreen reports a crossing only from where it last put the pointer.
  static void PlacePointer(QPoint screenPos) {
    QCursor::setPos(screenPos);
    QCoreApplication::processEvents();
  }
};

TEST_F(ReadoutTest, HoverShowsColumnAndRowColumnFirst) {
  StartGame();
  MoveTo(Cell{7, 2});
  EXPECT_EQ(Panel(1), " Koordinaten: (7,2)");
  MoveTo(QPoint(0, LastCellAreaPixel().y()));
  EXPECT_EQ(Panel(1), " Koordinaten: (0,9)");
}

TEST_F(ReadoutTest, HoverShowsTheDistanceListOverDugCellsOnly) {
  StartGame();
  const Cell dug = CellsHolding(Leer).front();
  const Cell undug = CellsHolding(Leer).back();
  const Cell chest = CellsHolding(Versteckt).front();
  Click(dug);
  const QString written = Panel(0);
  ASSERT_TRUE(written.startsWith(" Entfernungen: ("));
  MoveTo(undug);
  EXPECT_EQ(Panel(0), " Entfernungen:");
  MoveTo(chest);
  EXPECT_EQ(Panel(0), " Entfernungen:") << "a hidden chest looks like any undug cell";
  MoveTo(dug);
  EXPECT_EQ(Panel(0), written);
}

TEST_F(ReadoutTest, HoverAfterTheGameListsNoChest) {
  CreateWindow();
  ChooseLevelAndHide(sf->Level6);
  const std::vector<Cell> misses = CellsHolding(Leer);
  AnswerBoxes(1);
  for (int i = 0; i < 5; ++i) Click(misses[static_cast<std::size_t>(i)]);
  ASSERT_TRUE(sf->Game().Stand().SpielVorbei);
  ActivateMainWindow();
  MoveTo(CellsHolding(Fund).front());
  EXPECT_EQ(Panel(0), " Entfernungen: ");
  MoveTo(misses[0]);
  EXPECT_EQ(Panel(0), " Entfernungen: ");
}

TEST_F(ReadoutTest, NoReadoutWhileTheBoardIsDisabled) {
  CreateWindow();
  MoveTo(Cell{3, 3});
  EXPECT_EQ(Panel(1), " Koordinaten");
  EXPECT_EQ(Panel(0), " Entfernung");
}

TEST_F(ReadoutTest, LeftDragOutOfTheBoardWarnsOnce) {
  StartGame();
  const Cell start = CellsHolding(Leer).front();
  QTest::mousePress(sf->SpielFeld, Qt::LeftButton, {}, CellCentre(start));
  EXPECT_EQ(sf->Game().Stand().Versuche, 1);
  MoveTo(Cell{4, 4});
  EXPECT_EQ(Panel(1), " Koordinaten: (4,4)");
  EXPECT_EQ(sf->SpielFeld->CurrentCell(), QPoint(4, 4)) << "the current cell follows";

  AnswerBoxes(1);
  MoveTo(QPoint(-30, 100));
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, "Fehler");
  EXPECT_EQ(boxes[0].text, "Was willst Du außerhalb des Spielfeldes?!");
  EXPECT_EQ(Panel(1), " Koordinaten: ");

  // The box ended the drag: moves outside no longer reach the board.
  ActivateMainWindow();
  AnswerBoxes(1);
  MoveTo(QPoint(-40, 100));
  MoveTo(QPoint(100, -1));
  QTest::qWait(50);
  EXPECT_EQ(boxes.size(), 1u);
  ClearAnswers();
  QTest::mouseRelease(sf->SpielFeld, Qt::LeftButton, {}, CellCentre(start));
}

TEST_F(ReadoutTest, FirstFramePixelCountsOnlyOnTheRightAndBottom) {
  StartGame();
  // The first frame pixel right of and below the cell area, and in row and column 1.
  const int right = LastCellAreaPixel().x() + 1;
  const int bottom = LastCellAreaPixel().y() + 1;
  const int one = CellCentreOnBoard({1, 1}).x();
  const struct {
    QPoint boardPos;
    bool warns;
    const char* coordinates;
  } cases[] = {
      {{right, one}, false, " Koordinaten: (9,1)"}, {{one, bottom}, false, " Koordinaten: (1,9)"},
      {{right + 1, one}, true, " Koordinaten: "},   {{-1, one}, true, " Koordinaten: "},
      {{one, -1}, true, " Koordinaten: "},
  };
  const Cell start = CellsHolding(Leer).front();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.coordinates);
    boxes.clear();
    ClearAnswers();
    ActivateMainWindow();
    QTest::mousePress(sf->SpielFeld, Qt::LeftButton, {}, CellCentre(start));
    if (c.warns) AnswerBoxes(1);
    MoveTo(c.boardPos);
    EXPECT_EQ(boxes.size(), c.warns ? 1u : 0u);
    EXPECT_EQ(Panel(1), c.coordinates);
    QTest::mouseRelease(sf->SpielFeld, Qt::LeftButton, {}, CellCentre(start));
  }
}

TEST_F(ReadoutTest, RightDragOutOfTheBoardShowsNothing) {
  StartGame();
  MoveTo(Cell{2, 2});
  QTest::mousePress(sf->SpielFeld, Qt::RightButton, {}, CellCentre({2, 2}));
  AnswerBoxes(1);
  MoveTo(QPoint(-30, 60));
  MoveTo(QPoint(400, 60));
  QTest::qWait(50);
  QTest::mouseRelease(sf->SpielFeld, Qt::RightButton, {}, CellCentre({2, 2}));
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(Panel(1), " Koordinaten: (2,2)");
  ClearAnswers();
}

TEST_F(ReadoutTest, MarginBlanksTheCoordinatesButStatusBarDoesNot) {
  StartGame();
  MoveTo(Cell{5, 6});
  ASSERT_EQ(Panel(1), " Koordinaten: (5,6)");
  QTest::mouseMove(sf->StatusBar, QPoint(100, 10));
  EXPECT_EQ(Panel(1), " Koordinaten: (5,6)");
  QTest::mouseMove(sf->ClientArea(), QPoint(5, 5));
  EXPECT_EQ(Panel(1), " Koordinaten: ");
  EXPECT_TRUE(Panel(0).startsWith(" Entfernungen:")) << "panel 0 is left alone";
}

TEST_F(ReadoutTest, TimerBlanksTheCoordinatesOnlyOutsideTheOuterRectangle) {
  StartGame();
  const QRect outer = sf->frameGeometry();
  const int left = outer.x(), top = outer.y(), width = outer.width(), height = outer.height();
  const struct {
    QPoint pointer;
    bool blanks;
  } cases[] = {
      {{left, top}, false},
      {{left + width, top + height}, false},  // both bounds inclusive
      {{left + width, top + 10}, false},
      {{left + 10, top + height}, false},
      {{left + width + 1, top + 10}, true},
      {{left + 10, top + height + 1}, true},
      {{left - 1, top + 10}, true},
      {{left + 10, top - 1}, true},
  };
  for (const auto& c : cases) {
    MoveTo(Cell{1, 1});
    ASSERT_EQ(Panel(1), " Koordinaten: (1,1)");
    PlacePointer(sf->StatusBar->mapToGlobal(QPoint(100, 10)));
    PlacePointer(c.pointer);
    if (QCursor::pos() != c.pointer) GTEST_SKIP() << "this platform cannot place the pointer";
    sf->UhrTimer();
    EXPECT_EQ(Panel(1), c.blanks ? " Koordinaten: " : " Koordinaten: (1,1)")
        << c.pointer.x() << "," << c.pointer.y();
    EXPECT_TRUE(Panel(0).startsWith(" Entfernungen")) << "the tick leaves panel 0 alone";
  }
}

// Under Xwayland the X pointer position stops at its last place over the window once the
// pointer is over a Wayland surface; only the window's Leave says that it has gone.
TEST_F(ReadoutTest, TimerBlanksTheCoordinatesAfterALeaveThoughThePositionStaysInside) {
  StartGame();
  const QPoint overTheBoard = sf->SpielFeld->mapToGlobal(CellCentre(Cell{1, 1}));
  PlacePointer(overTheBoard);
  if (QCursor::pos() != overTheBoard) GTEST_SKIP() << "this platform cannot place the pointer";
  MoveTo(Cell{1, 1});
  sf->UhrTimer();
  ASSERT_EQ(Panel(1), " Koordinaten: (1,1)") << "the pointer rests on the board";
  QEvent leave(QEvent::Leave);
  QCoreApplication::sendEvent(sf.get(), &leave);
  sf->UhrTimer();
  EXPECT_EQ(Panel(1), " Koordinaten: ");
  EXPECT_TRUE(Panel(0).startsWith(" Entfernungen")) << "the tick leaves panel 0 alone";
}

}  // namespace
}  // namespace varudov::test
