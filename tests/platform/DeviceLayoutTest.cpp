// The controls' drawing in device pixels at the scales a player sets: every line of the board
// and every ring of a bevel one width at a scale, cells within one device pixel of each other
// and the wider ones spread, everything edge to edge inside the widget, pointer positions
// mapped to the cell drawn under them, and at scales 1 and 2 the logical drawing exactly.
#include "platform/toolkit/DeviceLayout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/CaseName.h"

namespace varudov {
namespace {

constexpr int kCells = 10;
constexpr int kCellSize = 30;
constexpr int kBoardSide = kCells * (kCellSize + 1) - 1 + 4;

struct ScaleCase {
  const char* name;
  qreal scale;
  int line;  // every line of one logical pixel, in device pixels
};

const ScaleCase kScales[] = {
    {"Scale1", 1.0, 1},     {"Scale1_25", 1.25, 1}, {"Scale1_5", 1.5, 1},
    {"Scale1_75", 1.75, 2}, {"Scale2", 2.0, 2},     {"Scale2_5", 2.5, 2},
};

// The board's top-left in its window: where the main window puts it (16 right, 16 below menu
// bars of 19 to 27 logical pixels), and places whose scaled edges fall on halves or between.
const QPoint kBoardPlaces[] = {{16, 35}, {16, 40}, {16, 43}, {0, 0}, {1, 3}, {17, 41}};

// Rectangles with a bevel, in their windows: the Info and Regeln panels, the status panels
// below menu bars of two heights.
const QRect kBevelled[] = {{16, 16, 369, 193},  {16, 8, 385, 265}, {0, 368, 228, 24},
                           {230, 368, 115, 24}, {0, 373, 228, 24}, {230, 373, 115, 24}};

std::string At(QPoint place) {
  return "board at " + std::to_string(place.x()) + "," + std::to_string(place.y());
}

class ScaledLayout : public ::testing::TestWithParam<ScaleCase> {
 protected:
  static GridLayout Board(QPoint place) {
    return LayOutGrid(GetParam().scale, QRect(place, QSize(kBoardSide, kBoardSide)), kCells, kCells,
                      kCellSize);
  }
};

// The spans of one axis and the lines after them, as drawn: cell, line, cell, ... cell.
void ExpectEdgeToEdge(const std::vector<Span>& cells, int line, int first, int end,
                      const std::string& what) {
  ASSERT_EQ(cells.size(), std::size_t{kCells}) << what;
  EXPECT_EQ(cells.front().start, first) << what;
  for (std::size_t i = 1; i < cells.size(); ++i)
    EXPECT_EQ(cells[i].start, cells[i - 1].end() + line) << what << ": cell " << i;
  EXPECT_EQ(cells.back().end(), end) << what;
}

TEST_P(ScaledLayout, EveryLineIsOneWidthAndTheCellsDifferByOnePixelAtMost) {
  const qreal scale = GetParam().scale;
  const int smallest = DevicePictureSize(scale, QSize(kCellSize, kCellSize)).width();
  for (const QPoint place : kBoardPlaces) {
    const GridLayout grid = Board(place);
    EXPECT_EQ(grid.line, GetParam().line) << At(place);
    for (int i = 0; i + 1 < kCells; ++i) {
      EXPECT_EQ(grid.ColumnLine(i).width(), GetParam().line) << At(place) << ", column " << i;
      EXPECT_EQ(grid.RowLine(i).height(), GetParam().line) << At(place) << ", row " << i;
    }
    for (const auto* axis : {&grid.columns, &grid.rows}) {
      const auto [narrow, wide] = std::minmax_element(
          axis->begin(), axis->end(), [](Span a, Span b) { return a.size < b.size; });
      EXPECT_LE(wide->size - narrow->size, 1) << At(place);
      // A picture of a cell's size, scaled as every picture is, fits the narrowest cell.
      EXPECT_GE(narrow->size, smallest) << At(place);
    }
  }
}

TEST_P(ScaledLayout, EdgeCellsAndLinesFillTheWidgetEdgeToEdge) {
  for (const QPoint place : kBoardPlaces) {
    const GridLayout grid = Board(place);
    const int line = grid.line;
    EXPECT_EQ(grid.widget,
              DeviceRect(GetParam().scale, QRect(place, QSize(kBoardSide, kBoardSide))))
        << At(place) << ": the pixels Qt gives the widget";
    const auto rings = grid.EdgeRings();
    EXPECT_EQ(rings[0].top.topLeft(), grid.widget.topLeft()) << At(place);
    EXPECT_EQ(rings[0].right.bottomRight(), grid.widget.bottomRight()) << At(place);
    EXPECT_EQ(rings[1].top.topLeft(), grid.widget.topLeft() + QPoint(line, line)) << At(place);
    EXPECT_EQ(rings[1].right.bottomRight(), grid.widget.bottomRight() - QPoint(line, line))
        << At(place);
    EXPECT_EQ(grid.cellArea, grid.widget.adjusted(2 * line, 2 * line, -2 * line, -2 * line))
        << At(place) << ": the cells start right inside the inner ring";
    ExpectEdgeToEdge(grid.columns, line, grid.cellArea.left(), grid.cellArea.right() + 1,
                     At(place) + ", columns");
    ExpectEdgeToEdge(grid.rows, line, grid.cellArea.top(), grid.cellArea.bottom() + 1,
                     At(place) + ", rows");
    EXPECT_TRUE(grid.cellArea.contains(grid.ColumnLine(kCells - 2))) << At(place);
    EXPECT_TRUE(grid.cellArea.contains(grid.RowLine(kCells - 2))) << At(place);
  }
}

// Balanced: any two runs of the same number of cells hold the same number of wider cells, or
// one more; so the wider ones never bunch up at one end or side by side while others are far.
TEST_P(ScaledLayout, TheWiderCellsAreSpreadEvenly) {
  for (const QPoint place : kBoardPlaces) {
    const GridLayout grid = Board(place);
    for (const auto* axis : {&grid.columns, &grid.rows}) {
      const int narrow = std::min_element(axis->begin(), axis->end(), [](Span a, Span b) {
                           return a.size < b.size;
                         })->size;
      for (int run = 1; run < kCells; ++run) {
        std::vector<int> wider;
        for (int from = 0; from + run <= kCells; ++from)
          wider.push_back(
              static_cast<int>(std::count_if(axis->begin() + from, axis->begin() + from + run,
                                             [narrow](Span cell) { return cell.size > narrow; })));
        const auto [fewest, most] = std::minmax_element(wider.begin(), wider.end());
        EXPECT_LE(*most - *fewest, 1) << At(place) << ", runs of " << run << " cells";
      }
    }
  }
}

// Along one axis from `first` to `last`: the cell whose pixels or following line hold each
// pixel, as `at` answers it; the middle and the last pixel of every cell among them.
void ExpectPixelsMapToTheirCells(const std::vector<Span>& cells, int line, int first, int last,
                                 const std::function<int(int)>& at, const std::string& what) {
  for (int pixel = first; pixel <= last; ++pixel) {
    int expected = -1;
    for (std::size_t i = 0; i < cells.size(); ++i) {
      if (pixel >= cells[i].start && pixel < cells[i].end() + line) expected = static_cast<int>(i);
    }
    EXPECT_EQ(at(pixel), expected) << what << ", pixel " << pixel;
  }
  for (std::size_t i = 0; i < cells.size(); ++i) {
    EXPECT_EQ(at(cells[i].start + cells[i].size / 2), static_cast<int>(i)) << what << ", middle";
    EXPECT_EQ(at(cells[i].end() - 1), static_cast<int>(i)) << what << ", last pixel";
  }
}

// The nearest position in Wayland's fixed-point numbers (24.8 bits: 1/256 of a logical pixel),
// in which a compositor of a fractional scale hands the pointer over.
QPointF AsWaylandFixed(QPointF logical) {
  return QPointF(std::round(logical.x() * 256) / 256, std::round(logical.y() * 256) / 256);
}

// A pointer on device pixel x reaches the program as x / scale in logical coordinates, exactly
// or in Wayland's fixed point; it must come back as x and hit the cell drawn there, a line
// counting to the cell before it and the first `line` pixels of the edge after the last cell
// still to the last cell.
TEST_P(ScaledLayout, EveryDevicePixelOfTheBoardMapsToTheCellDrawnThere) {
  const qreal scale = GetParam().scale;
  for (const QPoint place : kBoardPlaces) {
    const GridLayout grid = Board(place);
    const DevicePlace board{scale, place};
    for (int d = 0; d < grid.widget.width(); ++d) {
      const QPoint device = grid.widget.topLeft() + QPoint(d, d);
      const QPointF logical = QPointF(device) / scale - QPointF(place);
      ASSERT_EQ(DevicePixelAt(board, logical), device) << At(place);
      const QPointF onTheWire = AsWaylandFixed(logical + QPointF(place)) - QPointF(place);
      ASSERT_EQ(DevicePixelAt(board, onTheWire), device) << At(place) << ", in fixed point";
    }
    ExpectPixelsMapToTheirCells(
        grid.columns, grid.line, grid.widget.left(), grid.widget.right(),
        [&](int x) { return grid.ColumnAt(x); }, At(place) + ", columns");
    ExpectPixelsMapToTheirCells(
        grid.rows, grid.line, grid.widget.top(), grid.widget.bottom(),
        [&](int y) { return grid.RowAt(y); }, At(place) + ", rows");
    EXPECT_EQ(grid.ColumnAt(grid.cellArea.left() - 1), -1) << At(place) << ": the edge";
    EXPECT_EQ(grid.ColumnAt(grid.cellArea.right() + grid.line), kCells - 1) << At(place);
    EXPECT_EQ(grid.ColumnAt(grid.cellArea.right() + grid.line + 1), -1) << At(place);
  }
}

// A panel's two rings, outer and inner: each strip as thick as the scale's line, the top and
// bottom across the whole width and the sides down the whole height, the inner ring right
// inside the outer, and both inside the panel's pixels.
TEST_P(ScaledLayout, BevelRingsAreOneWidthOnAllFourSidesAndUnbroken) {
  const qreal scale = GetParam().scale;
  const int line = DeviceLineWidth(scale);
  EXPECT_EQ(line, GetParam().line);
  for (const QRect& logical : kBevelled) {
    const QRect panel = DeviceRect(scale, logical);
    QRect frame = panel;
    for (int ring = 0; ring < 2; ++ring) {
      const BevelStrips strips = BevelRing(frame, line);
      for (const QRect& strip : {strips.top, strips.left, strips.bottom, strips.right})
        EXPECT_TRUE(panel.contains(strip)) << "ring " << ring;
      EXPECT_EQ(strips.top.height(), line);
      EXPECT_EQ(strips.bottom.height(), line);
      EXPECT_EQ(strips.left.width(), line);
      EXPECT_EQ(strips.right.width(), line);
      EXPECT_EQ(strips.top.united(strips.bottom).united(strips.left).united(strips.right), frame)
          << "ring " << ring << " reaches every edge";
      EXPECT_EQ(strips.top.width(), frame.width());
      EXPECT_EQ(strips.bottom.width(), frame.width());
      EXPECT_EQ(strips.left.height(), frame.height());
      EXPECT_EQ(strips.right.height(), frame.height());
      frame = QRect(strips.left.topRight() + QPoint(1, line),
                    strips.right.bottomLeft() - QPoint(1, line));
    }
    EXPECT_EQ(frame, panel.adjusted(2 * line, 2 * line, -2 * line, -2 * line))
        << "the rings leave the panel's inside whole";
  }
}

INSTANTIATE_TEST_SUITE_P(Scales, ScaledLayout, ::testing::ValuesIn(kScales), test::CaseName());

TEST(DeviceLayout, WholeScalesDrawTheLogicalPixelsScaled) {
  for (const int scale : {1, 2}) {
    for (const QPoint place : kBoardPlaces) {
      const QRect logical(place, QSize(kBoardSide, kBoardSide));
      const GridLayout grid = LayOutGrid(scale, logical, kCells, kCells, kCellSize);
      EXPECT_EQ(grid.widget, QRect(logical.topLeft() * scale, logical.size() * scale));
      for (int col = 0; col < kCells; ++col) {
        for (int row = 0; row < kCells; ++row) {
          const QRect cell(place + QPoint(2 + 31 * col, 2 + 31 * row), QSize(30, 30));
          EXPECT_EQ(grid.Cell(col, row), QRect(cell.topLeft() * scale, cell.size() * scale))
              << "scale " << scale << ", " << At(place) << ", cell " << col << "," << row;
        }
      }
    }
  }
}

// Two widgets side by side in logical pixels stand side by side on the device, with no pixel
// between them or shared, wherever they lie.
TEST(DeviceLayout, NeighboursMeetWithoutGapOrOverlap) {
  for (const ScaleCase& c : kScales) {
    for (int at = 0; at < 24; ++at) {
      for (int width = 1; width < 24; ++width) {
        const QRect left = DeviceRect(c.scale, QRect(at, at, width, width));
        const QRect right = DeviceRect(c.scale, QRect(at + width, at + width, 5, 5));
        EXPECT_EQ(left.right() + 1, right.left()) << c.name << " at " << at << " + " << width;
        EXPECT_EQ(left.bottom() + 1, right.top()) << c.name << " at " << at << " + " << width;
      }
    }
  }
}

// A picture's device size fits the pixels of a rectangle of its logical size wherever that
// lies, so that a picture control never cuts its picture's last column or row.
TEST(DeviceLayout, APictureFitsItsControlAtEveryPlace) {
  const QSize pictures[] = {{30, 30}, {60, 57}, {150, 156}, {1, 1}};
  for (const ScaleCase& c : kScales) {
    for (const QSize picture : pictures) {
      const QSize device = DevicePictureSize(c.scale, picture);
      EXPECT_GE(device.width(), picture.width()) << c.name;
      for (int at = 0; at < 16; ++at) {
        const QRect control = DeviceRect(c.scale, QRect(QPoint(at, 3 * at), picture));
        EXPECT_LE(device.width(), control.width()) << c.name << " at " << at;
        EXPECT_LE(device.height(), control.height()) << c.name << " at " << at;
      }
    }
  }
}

}  // namespace
}  // namespace varudov
