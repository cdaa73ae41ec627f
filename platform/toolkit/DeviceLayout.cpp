#include "platform/toolkit/DeviceLayout.h"

#include <QtMath>
#include <algorithm>

namespace varudov {

namespace {

// Below a millionth of a pixel a product of the scale is taken as the whole number it misses.
constexpr qreal kRoundingSlack = 1e-6;

// `count` cells of `total` device pixels between them, each followed by a line of `line`
// pixels but the last, from `start`: the cells differ by one pixel at most, and the wider ones
// lie spread among the narrower as evenly as whole pixels allow.
std::vector<Span> SpreadCells(int start, int total, int count, int line) {
  std::vector<Span> cells;
  cells.reserve(static_cast<std::size_t>(count));
  int at = start;
  for (int i = 0; i < count; ++i) {
    const int size = (i + 1) * total / count - i * total / count;
    cells.push_back({at, size});
    at += size + line;
  }
  return cells;
}

int IndexAt(const std::vector<Span>& cells, int line, int at) {
  for (std::size_t i = 0; i < cells.size(); ++i) {
    if (at >= cells[i].start && at < cells[i].end() + line) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace

int DeviceLineWidth(qreal scale) {
  return std::max(1, qCeil(scale - 0.5));
}

QRect DeviceRect(qreal scale, const QRect& logical) {
  // As Qt maps a widget's region to the device: the corners scaled and rounded.
  const int left = qRound(logical.x() * scale);
  const int top = qRound(logical.y() * scale);
  const int right = qRound((logical.x() + logical.width()) * scale);
  const int bottom = qRound((logical.y() + logical.height()) * scale);
  return QRect(left, top, right - left, bottom - top);
}

QSize DevicePictureSize(qreal scale, QSize logical) {
  return QSize(qFloor(logical.width() * scale + kRoundingSlack),
               qFloor(logical.height() * scale + kRoundingSlack));
}

QRect LogicalRect(const DevicePlace& place, const QRect& device) {
  const auto logical = [&](int edge, int origin) { return qRound(edge / place.scale) - origin; };
  const int left = logical(device.left(), place.origin.x());
  const int top = logical(device.top(), place.origin.y());
  return QRect(left, top, logical(device.left() + device.width(), place.origin.x()) - left,
               logical(device.top() + device.height(), place.origin.y()) - top);
}

QPoint DevicePixelAt(const DevicePlace& place, QPointF widgetPos) {
  // A Wayland compositor of a fractional scale hands the position over in fixed point, to the
  // nearest 1/256 of a logical pixel, which times the scale may fall up to scale / 512 short of
  // the device pixel's edge; a pointer is no finer than a device pixel, so a 64th undoes it.
  constexpr qreal kFixedPointSlack = 1.0 / 64;
  const QPointF device = (widgetPos + QPointF(place.origin)) * place.scale;
  return QPoint(qFloor(device.x() + kFixedPointSlack), qFloor(device.y() + kFixedPointSlack));
}

BevelStrips BevelRing(const QRect& outer, int width) {
  return {QRect(outer.left(), outer.top(), outer.width(), width),
          QRect(outer.left(), outer.top(), width, outer.height()),
          QRect(outer.left(), outer.bottom() - width + 1, outer.width(), width),
          QRect(outer.right() - width + 1, outer.top(), width, outer.height())};
}

std::array<BevelStrips, 2> GridLayout::EdgeRings() const {
  return {BevelRing(widget, line), BevelRing(widget.adjusted(line, line, -line, -line), line)};
}

QRect GridLayout::Cell(int col, int row) const {
  const Span& column = columns.at(static_cast<std::size_t>(col));
  const Span& cellRow = rows.at(static_cast<std::size_t>(row));
  return QRect(column.start, cellRow.start, column.size, cellRow.size);
}

QRect GridLayout::ColumnLine(int col) const {
  return QRect(columns.at(static_cast<std::size_t>(col)).end(), cellArea.top(), line,
               cellArea.height());
}

QRect GridLayout::RowLine(int row) const {
  return QRect(cellArea.left(), rows.at(static_cast<std::size_t>(row)).end(), cellArea.width(),
               line);
}

int GridLayout::ColumnAt(int x) const {
  return IndexAt(columns, line, x);
}

int GridLayout::RowAt(int y) const {
  return IndexAt(rows, line, y);
}

GridLayout LayOutGrid(qreal scale, const QRect& logical, int cols, int rows, int cellSize) {
  constexpr int kEdgeRings = 2;
  GridLayout grid;
  grid.widget = DeviceRect(scale, logical);
  grid.cellArea = grid.widget;
  if (cols < 1 || rows < 1) return grid;  // no cells to spread
  const QSize smallestCell = DevicePictureSize(scale, QSize(cellSize, cellSize));
  const auto cellRoom = [&](int extent, int count, int line) {
    return extent - 2 * kEdgeRings * line - (count - 1) * line;
  };
  const auto fits = [&](int line) {
    return cellRoom(grid.widget.width(), cols, line) / cols >= smallestCell.width() &&
           cellRoom(grid.widget.height(), rows, line) / rows >= smallestCell.height();
  };
  grid.line = DeviceLineWidth(scale);
  while (grid.line > 1 && !fits(grid.line)) --grid.line;

  const int edge = kEdgeRings * grid.line;
  grid.cellArea = grid.widget.adjusted(edge, edge, -edge, -edge);
  grid.columns = SpreadCells(grid.cellArea.left(), cellRoom(grid.widget.width(), cols, grid.line),
                             cols, grid.line);
  grid.rows = SpreadCells(grid.cellArea.top(), cellRoom(grid.widget.height(), rows, grid.line),
                          rows, grid.line);
  return grid;
}

}  // namespace varudov
