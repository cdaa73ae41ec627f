// The board grid as assistive tools see it: a table of cells with row and column, each named
// by its position and by what the owning window says the cell shows; the current cell is the
// focused one. A grid widget implements TAccessibleCellGrid and calls these functions;
// everything else goes through QAccessible. This room knows no grid class: the controls use
// it, not the other way round.
#pragma once

#include <QAccessible>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QString>
#include <optional>

class QWidget;

namespace varudov {

// What the accessible table asks of a grid widget of equal cells. The widget names it with
// Q_INTERFACES, so that qobject_cast finds it (and no longer does while the widget is destroyed).
class TAccessibleCellGrid {
 public:
  virtual ~TAccessibleCellGrid() = default;
  virtual int ColCount() const = 0;
  virtual int RowCount() const = 0;
  // What the cell shows, in words; empty when nothing is known of it.
  virtual QString CellContentName(int ACol, int ARow) const = 0;
  // The cell's rectangle in the widget's coordinates.
  virtual QRect CellWidgetRect(int ACol, int ARow) const = 0;
  // The cell (column, row) at a position in the widget's coordinates, if any.
  virtual std::optional<QPoint> CellAtWidgetPos(QPoint pos) const = 0;
  // The current cell (column, row), if any.
  virtual std::optional<QPoint> CurrentCell() const = 0;
};

// Makes assistive tools see every widget that implements TAccessibleCellGrid as such a table,
// of the role given (a table, or a pane that holds the table's cells: see the work-around
// BoardReadByCell). Safe to call more than once; the first call's role holds.
void InstallStringGridAccessibility(QAccessible::Role role = QAccessible::Table);

// A cell's position in words, column first and counted from 0 as the coordinates readout
// counts: "Spalte 3, Zeile 4".
QString CellPositionName(int ACol, int ARow);

// Tells assistive tools of every cell of the grid widget whose content reads differently since
// they last heard.
void NotifyCellContentsChanged(QWidget& grid);

// Tells assistive tools that every cell they know was enabled or disabled with the grid widget.
void NotifyCellsEnabledChanged(QWidget& grid);

// Tells assistive tools that the current cell has the focus, if the grid widget has it.
void NotifyCurrentCellFocused(QWidget& grid);

}  // namespace varudov

Q_DECLARE_INTERFACE(varudov::TAccessibleCellGrid, "varudov.TAccessibleCellGrid")
