// The board grid: a fixed grid of equal cells inside a sunken 2-pixel frame, painted cell by
// cell with an OnDrawCell hook, with a current cell, keyboard navigation and the mouse
// reports of a drag. Positions it reports (board positions) are in device pixels from the
// cell area's first, as it draws its cells (DeviceLayout.h); at scale 1 they are the logical
// pixels of CellRect.
// Assistive tools see it as a table of its cells (TAccessibleCellGrid).
#pragma once

#include <QColor>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

#include "core/Typen.h"
#include "platform/accessibility/StringGridAccessible.h"
#include "platform/toolkit/DeviceLayout.h"

namespace varudov {

class TStringGrid : public QWidget, public TAccessibleCellGrid {
  Q_OBJECT
  Q_INTERFACES(varudov::TAccessibleCellGrid)

 public:
  static constexpr int kFrame = 2;  // the sunken edge on each side

  // Cells of cellColour, each followed by a grid line of lineColour on the right and below.
  TStringGrid(int colCount, int rowCount, int cellSize, QColor cellColour, QColor lineColour,
              QWidget* parent = nullptr);

  // A board position to its column and row; -1 for both off the grid. The line after a cell
  // counts to that cell, and so do the edge pixels where the line after the last cell would
  // be (at scale 1, x = colCount * (cellSize + 1) - 1 still maps to the last column).
  void MouseToCell(int X, int Y, int& ACol, int& ARow) const;

  // The grid selects no ranges: its selection is the one current cell; -1 selects none.
  void SetSelection(int ACol, int ARow);
  std::optional<QPoint> CurrentCell() const override { return current_; }

  // Redraws every cell before it returns.
  void Repaint();

  int ColCount() const override { return cols_; }
  int RowCount() const override { return rows_; }
  // The cell's rectangle in the cell area's logical pixels at scale 1 (the pitch of a cell and
  // its line; at other scales the drawn cells are spread over whole device pixels).
  QRect CellRect(int ACol, int ARow) const;
  // Widget coordinates of a logical cell-area position.
  static QPoint ToWidget(QPoint boardPos) { return boardPos + QPoint(kFrame, kFrame); }

  // Hooks, set by the owning window.
  std::function<void(Qt::MouseButton Button, TShiftState Shift, int X, int Y)> OnMouseDown;
  std::function<void(TShiftState Shift, int X, int Y)> OnMouseMove;
  // Draws a cell's content; the canvas is in device pixels from the cell area's first, and
  // Rect is the cell there.
  std::function<void(QPainter& canvas, int ACol, int ARow, QRect Rect)> OnDrawCell;
  // What a cell shows, in words, for assistive tools; the grid itself knows no content.
  std::function<QString(int ACol, int ARow)> CellContent;

  // TAccessibleCellGrid: the content as CellContent tells it, the drawn cells in widget
  // coordinates.
  QString CellContentName(int ACol, int ARow) const override;
  QRect CellWidgetRect(int ACol, int ARow) const override;
  std::optional<QPoint> CellAtWidgetPos(QPoint pos) const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void changeEvent(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  GridLayout LayoutAt(const DevicePlace& place) const;
  void Press(QMouseEvent* event, bool isDouble);
  QPoint BoardPos(const QMouseEvent* event) const;
  bool InCellArea(QPoint boardPos) const;
  void MoveCurrent(int ACol, int ARow);

  int cols_;
  int rows_;
  int cellSize_;
  QColor cellColour_;
  QColor lineColour_;
  std::optional<QPoint> current_;
  bool dragging_ = false;
  QWidget* watchedWindow_ = nullptr;
};

// The shift state of a mouse event, as the game reads it.
TShiftState ShiftStateOf(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, bool isDouble);

}  // namespace varudov
