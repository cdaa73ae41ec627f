// Where the controls' own drawing lands on the device's pixels at any scale Qt is given. Qt
// places a widget in logical pixels and gives it the device pixels between its edges rounded
// to the nearest device pixel; a logical line then covers one or two device pixels depending
// on where it falls, and a board of 1.5 × 31 px cells reads as blocks of two. These functions
// compute the drawing in whole device pixels instead: every line of one logical pixel is one
// width at a scale (DeviceLineWidth), and the room left between the lines is spread over the
// cells so that they differ by one device pixel at most. At scales 1 and 2 they give exactly
// the pixels of the logical drawing.
//
// Pure: every function takes the scale and logical rectangles in the paint device's logical
// coordinates (a widget's place in its window) and returns device pixels of that device.
#pragma once

#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QSize>
#include <QtGlobal>
#include <array>
#include <vector>

namespace varudov {

// The device width of a line one logical pixel wide: the nearest whole number of device
// pixels, a half rounded down (1.5 gives 1, 2.5 gives 2), never less than one.
int DeviceLineWidth(qreal scale);

// The device pixels a logical rectangle covers: each edge rounded to the nearest device pixel
// edge, as Qt rounds a widget's area, so that neighbours meet without gap or overlap.
QRect DeviceRect(qreal scale, const QRect& logical);

// The device size a picture of a logical size is drawn at: scaled and rounded down, so that it
// fits the device pixels of a rectangle of its logical size wherever that one lies.
QSize DevicePictureSize(qreal scale, QSize logical);

// The four strips of a frame line along the inside of `outer`, `width` device pixels thick:
// top and left are drawn first, in one colour; bottom and right over them, in the other, so
// that they take the top-right and bottom-left corners.
struct BevelStrips {
  QRect top;
  QRect left;
  QRect bottom;
  QRect right;
};
BevelStrips BevelRing(const QRect& outer, int width);

// Where a widget is painted: the scale and the widget's top-left in the paint device's logical
// pixels (its place in its window, or the origin of the pixmap it is grabbed into).
struct DevicePlace {
  qreal scale = 1;
  QPoint origin;

  // The device pixels of a rectangle in the widget's own logical coordinates.
  QRect Device(const QRect& local) const { return DeviceRect(scale, local.translated(origin)); }
};

// The rectangle in the widget's own logical coordinates that a device rectangle covers, its
// edges rounded to whole logical pixels.
QRect LogicalRect(const DevicePlace& place, const QRect& device);

// The device pixel under a position in the widget's logical coordinates. Qt gives a pointer's
// position as its device position divided by the scale, on Wayland at a fractional scale in
// fixed point; the rounding error of either, which may fall just below a whole pixel, is
// undone here.
QPoint DevicePixelAt(const DevicePlace& place, QPointF widgetPos);

// A stretch of device pixels along one axis.
struct Span {
  int start;
  int size;
  int end() const { return start + size; }  // one past the last pixel
};

// The board on the device: a sunken edge of two rings, then columns and rows of cells with a
// grid line after every cell but the last (the line after the last lies under the edge).
struct GridLayout {
  QRect widget;               // every device pixel of the grid
  int line = 1;               // the width of each grid line and each ring of the edge
  QRect cellArea;             // inside the edge
  std::vector<Span> columns;  // the cells' columns, across the device
  std::vector<Span> rows;

  std::array<BevelStrips, 2> EdgeRings() const;  // outside first
  QRect Cell(int col, int row) const;
  // The grid line after a column or a row, across the whole cell area.
  QRect ColumnLine(int col) const;
  QRect RowLine(int row) const;
  // The column or row of a device position (x or y on the device); a line counts to the cell
  // before it, and the first `line` pixels of the edge after the last cell still count to the
  // last. -1 outside.
  int ColumnAt(int x) const;
  int RowAt(int y) const;
};

// The grid of `cols` × `rows` cells that at scale 1 are `cellSize` logical pixels square,
// in the widget's logical rectangle (of cols·(cellSize + 1) − 1 + 4 pixels a side). No cell is
// smaller than its logical size scaled and rounded down, so a picture of a cell's size drawn
// at DevicePictureSize fits every cell; where the line width of the scale would take that room
// from the cells, the lines are drawn a device pixel thinner.
GridLayout LayOutGrid(qreal scale, const QRect& logical, int cols, int rows, int cellSize);

}  // namespace varudov
