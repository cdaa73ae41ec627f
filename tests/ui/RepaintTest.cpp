// What the board and the status bar repaint: a dig repaints the board from the game's cells
// before it returns, timer ticks never repaint the board, and a hover that changes no text
// repaints nothing.
#include <QCursor>
#include <QScreen>
#include <QSignalSpy>
#include <functional>

#include "tests/support/MainWindowFixture.h"

namespace varudov::test {
namespace {

const QColor kLime(0, 255, 0);

// Counts the paint events a widget receives and runs `onPaint` at each, before it paints.
class PaintCounter : public QObject {
 public:
  explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
  int count = 0;
  std::function<void()> onPaint;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) {
      ++count;
      if (onPaint) onPaint();
    }
    return false;
  }
};

class RepaintTest : public MainWindowFixture {
 protected:
  void StartGame() {
    CreateWindow();
    ChooseLevelAndHide(sf->Level1);
    Settle();
  }

  // Delivers every update already asked for, so that a count starts with nothing pending.
  static void Settle() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
  }

  // What the platform shows of the window now, read from its backing store: no paint event.
  QImage OnScreen() const {
    return sf->screen()->grabWindow(sf->winId()).toImage().convertToFormat(QImage::Format_RGB32);
  }

  // Whether the cell shows anything but lime, in the window's pixels.
  bool ShowsPicture(const QImage& window, Cell c) const {
    const QPoint origin = sf->SpielFeld->mapTo(sf.get(), TStringGrid::ToWidget(QPoint(0, 0)));
    const QRect cell = sf->SpielFeld->CellRect(c.col, c.row).translated(origin);
    for (int x = cell.left(); x <= cell.right(); ++x) {
      for (int y = cell.top(); y <= cell.bottom(); ++y) {
        if (window.pixelColor(x, y) != kLime) return true;
      }
    }
    return false;
  }

  void MoveTo(QPoint boardPos) {
    QTest::mouseMove(sf->SpielFeld, TStringGrid::ToWidget(boardPos));
    Settle();
  }
};

TEST_F(RepaintTest, DigRepaintsTheBoardFromTheCellsBeforeItReturns) {
  StartGame();
  const Cell cell = CellsHolding(Leer).front();
  ASSERT_FALSE(ShowsPicture(OnScreen(), cell));

  PaintCounter board(sf->SpielFeld);
  std::vector<std::int32_t> codesAtPaint;
  board.onPaint = [&] { codesAtPaint.push_back(sf->Game().Stand().Feld[cell.col][cell.row]); };
  // The board's press handler, called directly: no event is processed until it returns.
  const QPoint centre = CellCentreOnBoard(cell);
  sf->SpielFeldMouseDown(Qt::LeftButton, ssLeft, centre.x(), centre.y());

  ASSERT_EQ(sf->Game().Stand().Feld[cell.col][cell.row], Maulwurf);
  ASSERT_GE(board.count, 1) << "the dig returned before the board was repainted";
  EXPECT_EQ(codesAtPaint.back(), Maulwurf) << "the repaint came before the cell changed";
  const int paints = board.count;
  const QImage shown = OnScreen();
  EXPECT_EQ(board.count, paints) << "reading the screen painted";
  for (int i = 0; i < 10; ++i) {
    for (int j = 0; j < 10; ++j) {
      const std::int32_t code = sf->Game().Stand().Feld[i][j];
      EXPECT_EQ(ShowsPicture(shown, {i, j}), code == Maulwurf || code == Fund)
          << "cell " << i << "," << j << " holds " << code;
    }
  }
}

TEST_F(RepaintTest, TimerTicksNeverRepaintTheBoard) {
  StartGame();
  Click(CellsHolding(Leer).front());
  MoveTo(QPoint(100, 100));
  ASSERT_EQ(Panel(1), " Koordinaten: (3,3)");
  // The pointer over the status bar, where its moves reach no handler.
  QCursor::setPos(sf->StatusBar->mapToGlobal(QPoint(100, 10)));
  Settle();
  if (QCursor::pos() != sf->StatusBar->mapToGlobal(QPoint(100, 10)))
    GTEST_SKIP() << "this platform cannot place the pointer";

  PaintCounter board(sf->SpielFeld);
  PaintCounter statusBar(sf->StatusBar);
  for (int i = 0; i < 3; ++i) {
    sf->UhrTimer();
    Settle();
  }
  EXPECT_EQ(board.count, 0);
  EXPECT_EQ(statusBar.count, 0) << "ticks with the pointer inside change no text";

  QCursor::setPos(sf->frameGeometry().bottomRight() + QPoint(5, 5));
  Settle();
  for (int i = 0; i < 3; ++i) {
    sf->UhrTimer();
    Settle();
  }
  EXPECT_EQ(Panel(1), " Koordinaten: ");
  EXPECT_EQ(board.count, 0);
  EXPECT_EQ(statusBar.count, 1) << "only the first tick outside changes panel 1";

  // The running timer, too.
  QSignalSpy ticks(sf->Uhr, &QTimer::timeout);
  ASSERT_TRUE(ticks.wait(2000));
  ASSERT_TRUE(ticks.wait(2000));
  Settle();
  EXPECT_EQ(board.count, 0);
  EXPECT_EQ(statusBar.count, 1);
}

TEST_F(RepaintTest, HoverThatChangesNoTextRepaintsNothing) {
  StartGame();
  const Cell dug = CellsHolding(Leer).front();
  Click(dug);
  const QPoint dugPos = CellArea(dug).topLeft();
  const Cell undug = CellsHolding(Leer).back();
  const QPoint undugPos = CellArea(undug).topLeft();
  const QPoint undugLine = CellArea(undug).bottomRight() + QPoint(1, 1);
  const QPoint elsewhere(100, 100);  // cell (3, 3)
  ASSERT_FALSE((dug.col == 3 && dug.row == 3) || (undug.col == 3 && undug.row == 3));

  const struct {
    const char* what;
    QPoint first;
    QPoint second;  // within the same cell: no text changes
  } cases[] = {
      {"undug cell", undugPos + QPoint(3, 3), undugPos + QPoint(20, 25)},
      {"the line after an undug cell", undugPos + QPoint(10, 10), undugLine},
      {"dug cell", dugPos + QPoint(5, 5), dugPos + QPoint(25, 12)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    MoveTo(elsewhere);  // first, so that the first move changes the coordinates
    PaintCounter board(sf->SpielFeld);
    PaintCounter statusBar(sf->StatusBar);
    MoveTo(c.first);
    EXPECT_GE(statusBar.count, 1) << "a hover that changes the coordinates repaints them";
    const int afterFirst = statusBar.count;
    const QString texts = Panel(0) + Panel(1);
    MoveTo(c.second);
    EXPECT_EQ(Panel(0) + Panel(1), texts);
    EXPECT_EQ(statusBar.count, afterFirst);
    EXPECT_EQ(board.count, 0) << "a hover never repaints the board";
  }
}

}  // namespace
}  // namespace varudov::test
