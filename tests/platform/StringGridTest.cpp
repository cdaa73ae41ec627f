// The board grid on its own: positions to cells with the frame's pixels, the current cell, what
// it reports during a drag, the colours it is given and the sunken edge around them.
#include "platform/toolkit/StringGrid.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QImage>
#include <QPainter>
#include <QTest>
#include <vector>

#include "platform/toolkit/Bevel.h"
#include "tests/support/WidgetTestSupport.h"

namespace varudov {
namespace {

using test::AnswerNextModal;
using test::WaitUntil;

// Colours no other part of the program paints with, so that each pixel shows where it came from.
const QColor kCellColour(255, 255, 0);
const QColor kLineColour(0, 0, 255);

constexpr int kCells = 10;
constexpr int kCellSize = 30;

struct Press {
  Qt::MouseButton button;
  TShiftState shift;
  QPoint boardPos;
};

class StringGridTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window_.resize(400, 400);
    grid_ = new TStringGrid(kCells, kCells, kCellSize, kCellColour, kLineColour, &window_);
    grid_->move(16, 16);
    grid_->OnMouseDown = [this](Qt::MouseButton button, TShiftState shift, int x, int y) {
      presses_.push_back({button, shift, {x, y}});
    };
    grid_->OnMouseMove = [this](TShiftState, int x, int y) { moves_.emplace_back(x, y); };
    window_.show();
    window_.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window_));
  }

  QPoint CellCentre(int col, int row) const {
    return TStringGrid::ToWidget(grid_->CellRect(col, row).center());
  }
  void MoveToBoard(QPoint boardPos) { QTest::mouseMove(grid_, TStringGrid::ToWidget(boardPos)); }

  QWidget window_;
  TStringGrid* grid_ = nullptr;
  std::vector<Press> presses_;
  std::vector<QPoint> moves_;
};

TEST(StringGrid, MouseToCellCountsALineToTheCellBeforeItAndTheFirstFramePixelToTheLast) {
  const TStringGrid grid(kCells, kCells, kCellSize, kCellColour, kLineColour);
  const struct {
    int at;
    int expected;
  } cases[] = {{0, 0},   {29, 0},  {30, 0},  {31, 1},   {61, 1},  {62, 2},
               {308, 9}, {309, 9}, {-1, -1}, {310, -1}, {-2, -1}, {10000, -1}};
  for (const auto& c : cases) {
    int col = 99, row = 99;
    grid.MouseToCell(c.at, 5, col, row);
    EXPECT_EQ(col, c.expected) << "x = " << c.at;
    EXPECT_EQ(row, c.expected < 0 ? -1 : 0) << "x = " << c.at << ": both -1 off the grid";
    grid.MouseToCell(5, c.at, col, row);
    EXPECT_EQ(row, c.expected) << "y = " << c.at;
    EXPECT_EQ(col, c.expected < 0 ? -1 : 0) << "y = " << c.at << ": both -1 off the grid";
  }

  // Another shape: three columns and two rows of 10 pixels.
  const TStringGrid small(3, 2, 10, kCellColour, kLineColour);
  int col = 99, row = 99;
  small.MouseToCell(32, 21, col, row);
  EXPECT_EQ(QPoint(col, row), QPoint(2, 1));
  small.MouseToCell(33, 5, col, row);
  EXPECT_EQ(QPoint(col, row), QPoint(-1, -1));
  small.MouseToCell(5, 22, col, row);
  EXPECT_EQ(QPoint(col, row), QPoint(-1, -1));
}

TEST(StringGrid, CellsAndTheirLinesFillTheFrameWithoutAClosingLine) {
  const TStringGrid grid(kCells, kCells, kCellSize, kCellColour, kLineColour);
  EXPECT_EQ(grid.size(), QSize(313, 313));
  EXPECT_EQ(grid.CellRect(0, 0), QRect(0, 0, 30, 30));
  EXPECT_EQ(grid.CellRect(9, 2), QRect(279, 62, 30, 30));
  EXPECT_EQ(TStringGrid::ToWidget(QPoint(0, 0)), QPoint(2, 2));
}

TEST_F(StringGridTest, PaintsTheGivenColoursInsideASunkenEdge) {
  const QImage image = grid_->grab().toImage();
  ASSERT_EQ(image.size(), QSize(313, 313));
  for (int c = 0; c < kCells; ++c) {
    const QPoint cell = TStringGrid::ToWidget(grid_->CellRect(c, c).topLeft());
    EXPECT_EQ(image.pixelColor(cell), kCellColour) << "cell " << c;
    EXPECT_EQ(image.pixelColor(cell + QPoint(29, 29)), kCellColour) << "cell " << c;
    if (c == kCells - 1) continue;  // the line after the last cell lies under the frame
    EXPECT_EQ(image.pixelColor(cell + QPoint(30, 5)), kLineColour) << "line after column " << c;
    EXPECT_EQ(image.pixelColor(cell + QPoint(5, 30)), kLineColour) << "line after row " << c;
    EXPECT_EQ(image.pixelColor(cell + QPoint(30, 30)), kLineColour) << "crossing " << c;
  }

  // Outside shadow over highlight, inside dark shadow over light; the top-right and
  // bottom-left corners belong to the lower and right sides.
  const struct {
    QPoint at;
    QColor colour;
  } edge[] = {
      {{0, 0}, kBevelShadow},        {{0, 100}, kBevelShadow},      {{100, 0}, kBevelShadow},
      {{312, 100}, kBevelHighlight}, {{100, 312}, kBevelHighlight}, {{312, 0}, kBevelHighlight},
      {{0, 312}, kBevelHighlight},   {{1, 1}, kBevelDarkShadow},    {{1, 100}, kBevelDarkShadow},
      {{100, 1}, kBevelDarkShadow},  {{311, 100}, kBevelLight},     {{100, 311}, kBevelLight},
      {{311, 1}, kBevelLight},       {{1, 311}, kBevelLight},       {{311, 311}, kBevelLight},
  };
  for (const auto& e : edge)
    EXPECT_EQ(image.pixelColor(e.at), e.colour) << e.at.x() << "," << e.at.y();

  grid_->setEnabled(false);
  EXPECT_EQ(grid_->grab().toImage(), image) << "a disabled grid looks the same";
}

TEST_F(StringGridTest, DrawCellHookRunsForEveryCellWithItsRectangle) {
  std::vector<QPoint> drawn;
  grid_->OnDrawCell = [&](QPainter& canvas, int col, int row, QRect rect) {
    EXPECT_EQ(rect, grid_->CellRect(col, row));
    drawn.emplace_back(col, row);
    canvas.fillRect(rect.adjusted(0, 0, 10, 10), Qt::black);  // overreaching
  };
  const QImage image = grid_->grab().toImage();
  EXPECT_EQ(drawn.size(), std::size_t{kCells * kCells});
  EXPECT_EQ(image.pixelColor(TStringGrid::ToWidget(QPoint(308, 100))), QColor(Qt::black));
  EXPECT_EQ(image.pixelColor(311, 100), kBevelLight) << "the hook cannot paint over the frame";
}

TEST_F(StringGridTest, SelectionIsTheCurrentCellAndALeftPressMovesIt) {
  grid_->SetSelection(3, 4);
  EXPECT_EQ(grid_->CurrentCell(), QPoint(3, 4));
  grid_->SetSelection(-1, -1);
  EXPECT_FALSE(grid_->CurrentCell().has_value());
  grid_->SetSelection(3, 4);

  QTest::mouseClick(grid_, Qt::RightButton, {}, CellCentre(1, 1));
  EXPECT_EQ(grid_->CurrentCell(), QPoint(3, 4)) << "a right press leaves the current cell";
  QTest::mouseClick(grid_, Qt::LeftButton, Qt::ShiftModifier, CellCentre(6, 2));
  EXPECT_EQ(grid_->CurrentCell(), QPoint(6, 2));
  EXPECT_TRUE(grid_->hasFocus());

  ASSERT_EQ(presses_.size(), 2u);
  EXPECT_EQ(presses_[0].button, Qt::RightButton);
  EXPECT_EQ(presses_[0].shift, TShiftState(ssRight));
  EXPECT_EQ(presses_[1].button, Qt::LeftButton);
  EXPECT_EQ(presses_[1].shift, ssLeft | ssShift);
  EXPECT_EQ(presses_[1].boardPos, grid_->CellRect(6, 2).center()) << "relative to the cells";
}

TEST_F(StringGridTest, PressOnTheFrameIsNoPress) {
  // Not (0, 0): QTest takes a null point for the widget's centre.
  for (const QPoint widgetPos : {QPoint(1, 0), QPoint(1, 150), QPoint(311, 150), QPoint(150, 312)})
    QTest::mouseClick(grid_, Qt::LeftButton, {}, widgetPos);
  EXPECT_TRUE(presses_.empty());
  EXPECT_FALSE(grid_->CurrentCell().has_value());
}

TEST_F(StringGridTest, FirstNavigationKeyStartsAtTheTopLeft) {
  QTest::mouseClick(grid_, Qt::RightButton, {}, CellCentre(5, 5));  // the focus, no current cell
  ASSERT_TRUE(grid_->hasFocus());
  ASSERT_FALSE(grid_->CurrentCell().has_value());
  QTest::keyClick(grid_, Qt::Key_Left);
  EXPECT_EQ(grid_->CurrentCell(), QPoint(0, 0));
  QTest::keyClick(grid_, Qt::Key_End, Qt::ControlModifier);
  EXPECT_EQ(grid_->CurrentCell(), QPoint(9, 9));
  QTest::keyClick(grid_, Qt::Key_Home, Qt::ControlModifier);
  EXPECT_EQ(grid_->CurrentCell(), QPoint(0, 0));
}

TEST_F(StringGridTest, MovesOffTheCellsAreReportedOnlyDuringALeftDrag) {
  MoveToBoard({40, 70});
  QTest::mouseMove(grid_, QPoint(1, 100));  // the frame, no drag
  ASSERT_EQ(moves_, std::vector<QPoint>{QPoint(40, 70)});

  moves_.clear();
  QTest::mousePress(grid_, Qt::LeftButton, {}, CellCentre(2, 2));
  MoveToBoard({140, 170});
  MoveToBoard({-30, 100});
  MoveToBoard({400, 309});
  EXPECT_EQ(moves_, (std::vector<QPoint>{{140, 170}, {-30, 100}, {400, 309}}));
  EXPECT_EQ(grid_->CurrentCell(), QPoint(4, 5)) << "follows the drag over the cells only";
  QTest::mouseRelease(grid_, Qt::LeftButton, {}, TStringGrid::ToWidget(QPoint(400, 309)));

  // The frame pixels are the grid's own: a drag would report them.
  moves_.clear();
  MoveToBoard({-1, 100});
  EXPECT_TRUE(moves_.empty()) << "the release ended the drag";

  QTest::mousePress(grid_, Qt::RightButton, {}, CellCentre(2, 2));
  MoveToBoard({-1, 100});
  MoveToBoard({-30, 100});
  QTest::mouseRelease(grid_, Qt::RightButton, {}, TStringGrid::ToWidget(QPoint(-30, 100)));
  EXPECT_TRUE(moves_.empty()) << "a right drag is no drag";
}

TEST_F(StringGridTest, ModalBoxEndsTheDrag) {
  QTest::mousePress(grid_, Qt::LeftButton, {}, CellCentre(2, 2));
  QDialog box;
  auto answered = AnswerNextModal([](QWidget* modal) { modal->close(); });
  box.exec();
  ASSERT_TRUE(*answered);
  window_.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window_));

  moves_.clear();
  MoveToBoard({-1, 100});
  MoveToBoard({-30, 100});
  EXPECT_TRUE(moves_.empty());
  QTest::mouseRelease(grid_, Qt::LeftButton, {}, CellCentre(2, 2));
}

TEST(ShiftStateOf, EveryModifierButtonAndTheDoubleClick) {
  const struct {
    Qt::MouseButtons buttons;
    Qt::KeyboardModifiers modifiers;
    bool isDouble;
    TShiftState expected;
  } cases[] = {
      {Qt::NoButton, Qt::NoModifier, false, TShiftState()},
      {Qt::LeftButton, Qt::NoModifier, false, ssLeft},
      {Qt::RightButton | Qt::MiddleButton, Qt::NoModifier, false, ssRight | ssMiddle},
      {Qt::LeftButton, Qt::ShiftModifier | Qt::ControlModifier, false, ssLeft | ssShift | ssCtrl},
      {Qt::NoButton, Qt::AltModifier | Qt::MetaModifier, false, ssAlt},
      {Qt::LeftButton, Qt::NoModifier, true, ssLeft | ssDouble},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ShiftStateOf(c.buttons, c.modifiers, c.isDouble).Bits(), c.expected.Bits())
        << "buttons " << c.buttons.toInt() << ", modifiers " << c.modifiers.toInt();
}

}  // namespace
}  // namespace varudov
