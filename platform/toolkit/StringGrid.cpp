#include "platform/toolkit/StringGrid.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <algorithm>

#include "platform/Workarounds.h"
#include "platform/toolkit/Bevel.h"
#include "platform/toolkit/DevicePainting.h"

namespace varudov {

TShiftState ShiftStateOf(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, bool isDouble) {
  TShiftState shift;
  if (modifiers & Qt::ShiftModifier) shift |= ssShift;
  if (modifiers & Qt::AltModifier) shift |= ssAlt;
  if (modifiers & Qt::ControlModifier) shift |= ssCtrl;
  if (buttons & Qt::LeftButton) shift |= ssLeft;
  if (buttons & Qt::RightButton) shift |= ssRight;
  if (buttons & Qt::MiddleButton) shift |= ssMiddle;
  if (isDouble) shift |= ssDouble;
  return shift;
}

TStringGrid::TStringGrid(int colCount, int rowCount, int cellSize, QColor cellColour,
                         QColor lineColour, QWidget* parent)
    : QWidget(parent),
      cols_(colCount),
      rows_(rowCount),
      cellSize_(cellSize),
      cellColour_(cellColour),
      lineColour_(lineColour) {
  const int pitch = cellSize + 1;
  // The line after the last column and row lies under the frame.
  setFixedSize(cols_ * pitch - 1 + 2 * kFrame, rows_ * pitch - 1 + 2 * kFrame);
  // Tab reaches the board too, so that keyboard and screen-reader players can walk it.
  setFocusPolicy(Qt::StrongFocus);
  // Work-around BoardReadByCell: Orca 43 reads every cell of a table's row at a move up or
  // down (its "read full row" for tables outside documents, on by default), 29 s of speech
  // for a row of the board; a pane holding the same cells is read cell by cell.
  InstallStringGridAccessibility(
      WorkaroundNeeded(Workaround::BoardReadByCell) ? QAccessible::Pane : QAccessible::Table);
  setMouseTracking(true);
  setAttribute(Qt::WA_NoMousePropagation);
  setAttribute(Qt::WA_OpaquePaintEvent);
  setCursor(Qt::PointingHandCursor);
}

GridLayout TStringGrid::LayoutAt(const DevicePlace& place) const {
  return LayOutGrid(place.scale, QRect(place.origin, size()), cols_, rows_, cellSize_);
}

void TStringGrid::MouseToCell(int X, int Y, int& ACol, int& ARow) const {
  const GridLayout grid = LayoutAt(PlaceOf(*this));
  ACol = grid.ColumnAt(grid.cellArea.left() + X);
  ARow = grid.RowAt(grid.cellArea.top() + Y);
  if (ACol < 0 || ARow < 0) {
    ACol = -1;
    ARow = -1;
  }
}

void TStringGrid::SetSelection(int ACol, int ARow) {
  if (ACol < 0 || ARow < 0) {
    current_.reset();
  } else {
    current_ = QPoint(ACol, ARow);
  }
  update();
  NotifyCurrentCellFocused(*this);
}

void TStringGrid::Repaint() {
  repaint();
  NotifyCellContentsChanged(*this);
}

QRect TStringGrid::CellRect(int ACol, int ARow) const {
  const int pitch = cellSize_ + 1;
  return QRect(ACol * pitch, ARow * pitch, cellSize_, cellSize_);
}

QString TStringGrid::CellContentName(int ACol, int ARow) const {
  return CellContent ? CellContent(ACol, ARow) : QString();
}

QRect TStringGrid::CellWidgetRect(int ACol, int ARow) const {
  const DevicePlace place = PlaceOf(*this);
  return LogicalRect(place, LayoutAt(place).Cell(ACol, ARow));
}

std::optional<QPoint> TStringGrid::CellAtWidgetPos(QPoint pos) const {
  const DevicePlace place = PlaceOf(*this);
  const GridLayout grid = LayoutAt(place);
  const QPoint device = DevicePixelAt(place, pos);
  const QPoint cell(grid.ColumnAt(device.x()), grid.RowAt(device.y()));
  if (cell.x() < 0 || cell.y() < 0) return std::nullopt;
  return cell;
}

void TStringGrid::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const GridLayout grid = LayoutAt(PlaceOf(painter));
  UseDevicePixels(painter);
  DrawSunkenEdge(painter, grid.EdgeRings());

  // The cell area; it looks the same whether the grid is enabled or not. The hook draws in
  // device pixels from the cell area's first.
  painter.setClipRect(grid.cellArea);
  painter.fillRect(grid.cellArea, lineColour_);
  painter.translate(grid.cellArea.topLeft());
  for (int col = 0; col < cols_; ++col) {
    for (int row = 0; row < rows_; ++row) {
      const QRect rect = grid.Cell(col, row).translated(-grid.cellArea.topLeft());
      painter.fillRect(rect, cellColour_);
      if (OnDrawCell) {
        painter.save();
        OnDrawCell(painter, col, row, rect);
        painter.restore();
      }
      if (current_ && *current_ == QPoint(col, row) && hasFocus()) {
        QPen dotted(Qt::black, grid.line, Qt::DotLine);
        painter.setPen(dotted);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(rect.adjusted(0, 0, -grid.line, -grid.line));
      }
    }
  }
}

QPoint TStringGrid::BoardPos(const QMouseEvent* event) const {
  const DevicePlace place = PlaceOf(*this);
  return DevicePixelAt(place, event->position()) - LayoutAt(place).cellArea.topLeft();
}

bool TStringGrid::InCellArea(QPoint boardPos) const {
  const QRect area = LayoutAt(PlaceOf(*this)).cellArea;
  return area.contains(boardPos + area.topLeft());
}

void TStringGrid::MoveCurrent(int ACol, int ARow) {
  const QPoint cell(std::clamp(ACol, 0, cols_ - 1), std::clamp(ARow, 0, rows_ - 1));
  if (current_ == cell) return;
  current_ = cell;
  update();
  NotifyCurrentCellFocused(*this);
}

void TStringGrid::Press(QMouseEvent* event, bool isDouble) {
  const QPoint pos = BoardPos(event);
  // A press on the frame is not a press on the grid.
  if (!InCellArea(pos)) return;
  if (!hasFocus()) setFocus(Qt::MouseFocusReason);
  if (event->button() == Qt::LeftButton) {
    int col, row;
    MouseToCell(pos.x(), pos.y(), col, row);
    MoveCurrent(col, row);
    dragging_ = true;
  }
  if (OnMouseDown) {
    OnMouseDown(event->button(), ShiftStateOf(event->buttons(), event->modifiers(), isDouble),
                pos.x(), pos.y());
  }
}

void TStringGrid::mousePressEvent(QMouseEvent* event) {
  Press(event, false);
}

void TStringGrid::mouseDoubleClickEvent(QMouseEvent* event) {
  Press(event, true);
}

void TStringGrid::mouseMoveEvent(QMouseEvent* event) {
  if (dragging_ && !(event->buttons() & Qt::LeftButton)) dragging_ = false;
  const QPoint pos = BoardPos(event);
  // Outside the cell area the grid reports moves only during a drag.
  if (!dragging_ && !InCellArea(pos)) return;
  if (dragging_ && InCellArea(pos)) {
    int col, row;
    MouseToCell(pos.x(), pos.y(), col, row);
    MoveCurrent(col, row);
  }
  if (OnMouseMove) {
    OnMouseMove(ShiftStateOf(event->buttons(), event->modifiers(), false), pos.x(), pos.y());
  }
}

void TStringGrid::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) dragging_ = false;
}

void TStringGrid::keyPressEvent(QKeyEvent* event) {
  const bool ctrl = event->modifiers() & Qt::ControlModifier;
  QPoint cell = current_.value_or(QPoint(0, 0));
  switch (event->key()) {
    case Qt::Key_Left:
      cell.rx() -= current_ ? 1 : 0;
      break;
    case Qt::Key_Right:
      cell.rx() += current_ ? 1 : 0;
      break;
    case Qt::Key_Up:
      cell.ry() -= current_ ? 1 : 0;
      break;
    case Qt::Key_Down:
      cell.ry() += current_ ? 1 : 0;
      break;
    case Qt::Key_Home:
      cell.rx() = 0;
      if (ctrl) cell.ry() = 0;
      break;
    case Qt::Key_End:
      cell.rx() = cols_ - 1;
      if (ctrl) cell.ry() = rows_ - 1;
      break;
    case Qt::Key_PageUp:
      cell.ry() = 0;
      break;
    case Qt::Key_PageDown:
      cell.ry() = rows_ - 1;
      break;
    default:
      QWidget::keyPressEvent(event);
      return;
  }
  MoveCurrent(cell.x(), cell.y());
  event->accept();
}

void TStringGrid::focusInEvent(QFocusEvent* event) {
  QWidget::focusInEvent(event);
  update();
  // Qt reports the grid itself as focused once this returns; the current cell comes after.
  // Not when a modal window has opened meanwhile: a window chosen from the menu opens just as the
  // menu gives the focus back, and Orca 48 would read the board's cell before the new window.
  QTimer::singleShot(0, this, [this] {
    const QWidget* modal = QApplication::activeModalWidget();
    if (modal != nullptr && modal != window()) return;
    NotifyCurrentCellFocused(*this);
  });
}

void TStringGrid::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::EnabledChange) NotifyCellsEnabledChanged(*this);
}

void TStringGrid::focusOutEvent(QFocusEvent* event) {
  QWidget::focusOutEvent(event);
  update();
}

void TStringGrid::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // A modal box that opens during a drag ends it: watch the window for being blocked.
  if (QWidget* top = window(); top != watchedWindow_) {
    if (watchedWindow_) watchedWindow_->removeEventFilter(this);
    watchedWindow_ = top;
    watchedWindow_->installEventFilter(this);
  }
}

bool TStringGrid::eventFilter(QObject* watched, QEvent* event) {
  if (watched == watchedWindow_ && event->type() == QEvent::WindowBlocked) dragging_ = false;
  return QWidget::eventFilter(watched, event);
}

}  // namespace varudov
