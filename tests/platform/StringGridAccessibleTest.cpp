// The grid as assistive tools see it: a table of cells named by position and content, the
// current cell as the focused one, and the events for a moved current cell and for cells
// whose content changed.
#include "platform/accessibility/StringGridAccessible.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <algorithm>
#include <map>
#include <memory>
#include <vector>

#include "platform/toolkit/StringGrid.h"
#include "tests/support/AccessibilitySupport.h"
#include "tests/support/WidgetTestSupport.h"

namespace varudov {
namespace {

using test::AccessibleEventRecorder;
using test::AccessibleOf;
using test::NameOf;

constexpr int kCols = 4;
constexpr int kRows = 3;
constexpr int kCellSize = 30;

// A grid of 4 columns and 3 rows whose cells show what `contents` says, "leer" elsewhere.
class StringGridAccessibleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    grid_->CellContent = [this](int col, int row) {
      const auto found = contents_.find({col, row});
      return found != contents_.end() ? found->second : QStringLiteral("leer");
    };
    grid_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(grid_.get()));
  }

  QAccessibleInterface* Table() const { return AccessibleOf(grid_.get()); }
  QAccessibleInterface* Cell(int col, int row) const {
    return Table()->tableInterface()->cellAt(row, col);
  }
  static int IndexOf(int col, int row) { return row * kCols + col; }

  std::map<std::pair<int, int>, QString> contents_;
  std::unique_ptr<TStringGrid> grid_ =
      std::make_unique<TStringGrid>(kCols, kRows, kCellSize, Qt::green, Qt::gray);
};

// The events, which flow only where the platform's accessibility is on.
class StringGridAccessibleEvents : public StringGridAccessibleTest {
 protected:
  void SetUp() override {
    VARUDOV_SKIP_WITHOUT_ACCESSIBILITY_EVENTS();
    StringGridAccessibleTest::SetUp();
  }
};

TEST_F(StringGridAccessibleTest, IsATableOfCellsWithRowColumnAndName) {
  QAccessibleInterface* table = Table();
  ASSERT_NE(table, nullptr);
  // A pane holding the table, which Orca reads cell by cell (work-around BoardReadByCell).
  EXPECT_EQ(table->role(), QAccessible::Pane);
  ASSERT_NE(table->tableInterface(), nullptr);
  EXPECT_EQ(table->tableInterface()->columnCount(), kCols);
  EXPECT_EQ(table->tableInterface()->rowCount(), kRows);
  EXPECT_EQ(table->tableInterface()->columnDescription(2), "Spalte 2");
  EXPECT_EQ(table->tableInterface()->rowDescription(1), "Zeile 1");
  EXPECT_EQ(table->tableInterface()->cellAt(kRows, 0), nullptr);
  EXPECT_EQ(table->tableInterface()->cellAt(0, -1), nullptr);
  ASSERT_EQ(table->childCount(), kCols * kRows);
  EXPECT_EQ(table->child(kCols * kRows), nullptr);

  contents_[{3, 1}] = QStringLiteral("Maulwurf");
  for (int row = 0; row < kRows; ++row) {
    for (int col = 0; col < kCols; ++col) {
      SCOPED_TRACE(testing::Message() << "cell " << col << "," << row);
      QAccessibleInterface* cell = Cell(col, row);
      ASSERT_NE(cell, nullptr);
      EXPECT_EQ(cell, table->child(IndexOf(col, row))) << "children go row by row";
      EXPECT_EQ(table->indexOfChild(cell), IndexOf(col, row));
      EXPECT_EQ(cell->parent(), table);
      EXPECT_EQ(cell->role(), QAccessible::Cell);
      EXPECT_EQ(cell->childCount(), 0);
      QAccessibleTableCellInterface* position = cell->tableCellInterface();
      ASSERT_NE(position, nullptr);
      EXPECT_EQ(position->columnIndex(), col);
      EXPECT_EQ(position->rowIndex(), row);
      EXPECT_EQ(position->columnExtent(), 1);
      EXPECT_EQ(position->rowExtent(), 1);
      EXPECT_EQ(position->table(), nullptr) << "a pane's cell names no table, or Orca 48 reads "
                                               "the whole row at every move up or down";
      const QString content = col == 3 && row == 1 ? "Maulwurf" : "leer";
      EXPECT_EQ(NameOf(cell),
                QStringLiteral("Spalte %1, Zeile %2: %3").arg(col).arg(row).arg(content));
    }
  }
}

TEST_F(StringGridAccessibleTest, WithoutContentACellIsNamedByItsPositionAlone) {
  grid_->CellContent = nullptr;
  EXPECT_EQ(NameOf(Cell(2, 1)), "Spalte 2, Zeile 1");
  grid_->CellContent = [](int, int) { return QString(); };
  EXPECT_EQ(NameOf(Cell(0, 2)), "Spalte 0, Zeile 2");
}

TEST_F(StringGridAccessibleTest, CellsLieWhereTheyAreDrawn) {
  for (const auto& [col, row] : {std::pair{0, 0}, std::pair{3, 2}, std::pair{1, 2}}) {
    SCOPED_TRACE(testing::Message() << "cell " << col << "," << row);
    const QRect expected(
        grid_->mapToGlobal(TStringGrid::ToWidget(grid_->CellRect(col, row).topLeft())),
        QSize(kCellSize, kCellSize));
    EXPECT_EQ(Cell(col, row)->rect(), expected);
    EXPECT_EQ(Table()->childAt(expected.center().x(), expected.center().y()), Cell(col, row));
  }
  const QPoint frame = grid_->mapToGlobal(QPoint(0, 0));
  EXPECT_EQ(Table()->childAt(frame.x(), frame.y()), nullptr) << "the frame is no cell";
}

TEST_F(StringGridAccessibleTest, TheCurrentCellIsFocusedWhileTheGridHasTheFocus) {
  grid_->clearFocus();
  EXPECT_EQ(Table()->focusChild(), nullptr);
  grid_->SetSelection(2, 1);
  EXPECT_FALSE(Cell(2, 1)->state().focused) << "the grid has no focus yet";

  grid_->activateWindow();
  grid_->setFocus();
  ASSERT_TRUE(QTest::qWaitFor([&] { return grid_->hasFocus(); }));
  EXPECT_TRUE(Cell(2, 1)->state().focused);
  EXPECT_TRUE(Cell(2, 1)->state().focusable);
  EXPECT_FALSE(Cell(1, 1)->state().focused);
  EXPECT_EQ(Table()->focusChild(), Cell(2, 1));

  grid_->SetSelection(-1, -1);
  EXPECT_EQ(Table()->focusChild(), Table()) << "no current cell: the table itself";
}

TEST_F(StringGridAccessibleEvents, MovingTheCurrentCellSendsFocusForTheNewCell) {
  grid_->activateWindow();
  grid_->setFocus();
  ASSERT_TRUE(QTest::qWaitFor([&] { return grid_->hasFocus(); }));
  grid_->SetSelection(1, 1);
  QCoreApplication::processEvents();

  AccessibleEventRecorder recorder;
  struct Step {
    Qt::Key key;
    int col;
    int row;
  };
  const Step steps[] = {{Qt::Key_Right, 2, 1},
                        {Qt::Key_Down, 2, 2},
                        {Qt::Key_Home, 0, 2},
                        {Qt::Key_Left, 0, 2},
                        {Qt::Key_PageUp, 0, 0}};
  for (const Step& step : steps) {
    QTest::keyClick(grid_.get(), step.key);
  }
  const auto focus = recorder.Of(QAccessible::Focus, grid_.get());
  ASSERT_EQ(focus.size(), 4u) << "Left at the edge moves nothing";
  const int expected[] = {IndexOf(2, 1), IndexOf(2, 2), IndexOf(0, 2), IndexOf(0, 0)};
  for (std::size_t i = 0; i < focus.size(); ++i) {
    EXPECT_EQ(focus[i].child, expected[i]);
  }
  EXPECT_EQ(focus.back().name, "Spalte 0, Zeile 0: leer");
}

TEST_F(StringGridAccessibleEvents, WithoutTheFocusAMovedCurrentCellSendsNoFocus) {
  grid_->clearFocus();
  AccessibleEventRecorder recorder;
  grid_->SetSelection(3, 0);
  EXPECT_TRUE(recorder.Of(QAccessible::Focus).empty());
}

TEST_F(StringGridAccessibleEvents, GainingTheFocusReportsTheCurrentCellAfterTheGrid) {
  grid_->clearFocus();
  grid_->SetSelection(1, 2);
  AccessibleEventRecorder recorder;
  grid_->activateWindow();
  grid_->setFocus();
  ASSERT_TRUE(QTest::qWaitFor([&] {
    return !recorder.Of(QAccessible::Focus).empty() &&
           recorder.Of(QAccessible::Focus).back().child >= 0;
  }));
  const auto focus = recorder.Of(QAccessible::Focus, grid_.get());
  EXPECT_EQ(focus.back().child, IndexOf(1, 2));
  EXPECT_EQ(focus.back().name, "Spalte 1, Zeile 2: leer");
}

TEST_F(StringGridAccessibleEvents, ARepaintReportsEveryCellWhoseContentChangedAndNoOther) {
  ASSERT_NE(Table(), nullptr);  // assistive tools know the grid as it is now
  AccessibleEventRecorder recorder;
  grid_->Repaint();
  EXPECT_TRUE(recorder.All().empty()) << "nothing changed";

  contents_[{1, 0}] = QStringLiteral("Maulwurf");
  contents_[{2, 2}] = QStringLiteral("Truhe");
  grid_->Repaint();
  const auto changed = recorder.Of(QAccessible::NameChanged, grid_.get());
  ASSERT_EQ(changed.size(), 2u);
  EXPECT_EQ(changed[0].child, IndexOf(1, 0));
  EXPECT_EQ(changed[0].name, "Spalte 1, Zeile 0: Maulwurf");
  EXPECT_EQ(changed[1].child, IndexOf(2, 2));
  EXPECT_EQ(changed[1].name, "Spalte 2, Zeile 2: Truhe");

  recorder.Clear();
  grid_->Repaint();
  EXPECT_TRUE(recorder.All().empty()) << "told once is enough";

  contents_.clear();
  grid_->Repaint();
  EXPECT_EQ(recorder.Of(QAccessible::NameChanged, grid_.get()).size(), 2u) << "back to leer";
}

TEST_F(StringGridAccessibleTest, ADisabledGridHasDisabledCells) {
  grid_->setEnabled(false);
  EXPECT_TRUE(Table()->state().disabled);
  EXPECT_TRUE(Cell(0, 0)->state().disabled);
  grid_->setEnabled(true);
  EXPECT_FALSE(Cell(0, 0)->state().disabled);
}

// A tool keeps the states of the cells it has read: each is told when the grid is enabled.
TEST_F(StringGridAccessibleEvents, EnablingTheGridReportsTheStateOfEveryCellReadBefore) {
  grid_->setEnabled(false);
  ASSERT_TRUE(Cell(1, 2)->state().disabled);
  ASSERT_TRUE(Cell(3, 0)->state().disabled);
  AccessibleEventRecorder recorder;
  grid_->setEnabled(true);
  std::vector<int> told;
  for (const auto& event : recorder.Of(QAccessible::StateChanged, grid_.get()))
    if (event.child >= 0) told.push_back(event.child);
  EXPECT_NE(std::find(told.begin(), told.end(), IndexOf(1, 2)), told.end());
  EXPECT_NE(std::find(told.begin(), told.end(), IndexOf(3, 0)), told.end());
  EXPECT_FALSE(Cell(1, 2)->state().disabled);
}

TEST_F(StringGridAccessibleTest, CellsGoWithTheGrid) {
  const QAccessible::Id cell = QAccessible::uniqueId(Cell(2, 2));
  ASSERT_NE(QAccessible::accessibleInterface(cell), nullptr);
  grid_.reset();
  EXPECT_EQ(QAccessible::accessibleInterface(cell), nullptr);
}

TEST(StringGridAccessible, TabReachesTheGrid) {
  TStringGrid grid(2, 2, kCellSize, Qt::green, Qt::gray);
  EXPECT_TRUE(grid.focusPolicy() & Qt::TabFocus);
  EXPECT_TRUE(grid.focusPolicy() & Qt::ClickFocus);
}

}  // namespace
}  // namespace varudov
