#include "platform/accessibility/StringGridAccessible.h"
#include "platform/accessibility/AccessibleLeaf.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <utility>
#include <vector>

namespace varudov {

namespace {

QAccessible::Role& GridRole() {
  static QAccessible::Role role = QAccessible::Table;
  return role;
}

// The grid behind a widget; none once the widget's grid part is gone (while it is destroyed).
const TAccessibleCellGrid* GridOf(const QObject* object) {
  return qobject_cast<const TAccessibleCellGrid*>(object);
}

QString CellName(const TAccessibleCellGrid& grid, int col, int row) {
  const QString position = CellPositionName(col, row);
  const QString content = grid.CellContentName(col, row);
  return content.isEmpty() ? position : position + QStringLiteral(": ") + content;
}

// One cell. Cells are no objects of their own, so the table creates their interfaces,
// registers them with QAccessible and deletes them when it goes.
class TGridCellAccessible : public TAccessibleLeaf<QWidget>, public QAccessibleTableCellInterface {
 public:
  TGridCellAccessible(QWidget* grid, int col, int row)
      : TAccessibleLeaf(grid), col_(col), row_(row) {}

  bool isValid() const override { return GridOf(owner_) != nullptr; }

  QString text(QAccessible::Text t) const override {
    if (t != QAccessible::Name || !isValid()) return {};
    return CellName(*GridOf(owner_), col_, row_);
  }

  QRect rect() const override {
    if (!isValid()) return {};
    const QRect cell = GridOf(owner_)->CellWidgetRect(col_, row_);
    return QRect(owner_->mapToGlobal(cell.topLeft()), cell.size());
  }

  QAccessible::Role role() const override { return QAccessible::Cell; }

  QAccessible::State state() const override {
    QAccessible::State state;
    if (!isValid()) {
      state.invalid = true;
      return state;
    }
    state.focusable = true;
    state.focused = owner_->hasFocus() && GridOf(owner_)->CurrentCell() == QPoint(col_, row_);
    state.disabled = !owner_->isEnabled();
    state.invisible = !owner_->isVisible();
    return state;
  }

  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::TableCellInterface)
      return static_cast<QAccessibleTableCellInterface*>(this);
    return nullptr;
  }

  // QAccessibleTableCellInterface: a plain cell without headers or spans, never selected.
  bool isSelected() const override { return false; }
  QList<QAccessibleInterface*> columnHeaderCells() const override { return {}; }
  QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
  int columnIndex() const override { return col_; }
  int rowIndex() const override { return row_; }
  int columnExtent() const override { return 1; }
  int rowExtent() const override { return 1; }
  // A pane's cell names no table: Orca 48 asks a cell for its table first, and reads the whole
  // row of whatever it gets at every move up or down (work-around BoardReadByCell).
  QAccessibleInterface* table() const override {
    return GridRole() == QAccessible::Table ? parent() : nullptr;
  }

  const QWidget* Grid() const { return owner_.data(); }
  int Index() const { return row_ * GridOf(owner_)->ColCount() + col_; }  // while valid

 private:
  int col_;
  int row_;
};

// The grid: a table whose children are its cells, row by row.
class TStringGridAccessible : public QAccessibleWidget,
                              public QAccessibleTableInterface,
                              public QAccessible::ActivationObserver {
 public:
  TStringGridAccessible(QWidget* widget, const TAccessibleCellGrid& grid)
      : QAccessibleWidget(widget, GridRole()),
        cellIds_(static_cast<std::size_t>(grid.ColCount() * grid.RowCount()), 0) {
    // Qt makes the table at start-up already (naming the widget asks for it). While no
    // assistive tool listens, nobody hears the names: they are read when one starts to.
    if (QAccessible::isActive())
      heard_ = Contents();
    else
      QAccessible::installActivationObserver(this);
  }

  void accessibilityActiveChanged(bool active) override {
    if (active) heard_ = Contents();
  }

  ~TStringGridAccessible() override {
    QAccessible::removeActivationObserver(this);
    for (QAccessible::Id id : cellIds_) {
      if (id != 0) QAccessible::deleteAccessibleInterface(id);
    }
  }

  QWidget* Widget() const { return widget(); }
  const TAccessibleCellGrid* Grid() const { return GridOf(widget()); }

  int childCount() const override { return columnCount() * rowCount(); }

  QAccessibleInterface* child(int index) const override {
    if (index < 0 || index >= childCount()) return nullptr;
    QAccessible::Id& id = cellIds_[static_cast<std::size_t>(index)];
    if (id != 0) {
      if (QAccessibleInterface* cell = QAccessible::accessibleInterface(id)) return cell;
    }
    const int cols = columnCount();
    auto* cell = new TGridCellAccessible(Widget(), index % cols, index / cols);
    id = QAccessible::registerAccessibleInterface(cell);
    return cell;
  }

  int indexOfChild(const QAccessibleInterface* child) const override {
    const auto* cell = dynamic_cast<const TGridCellAccessible*>(child);
    if (cell == nullptr || !cell->isValid() || cell->Grid() != Widget()) return -1;
    return cell->Index();
  }

  QAccessibleInterface* childAt(int x, int y) const override {
    const TAccessibleCellGrid* grid = Grid();
    const auto cell =
        grid ? grid->CellAtWidgetPos(Widget()->mapFromGlobal(QPoint(x, y))) : std::nullopt;
    return cell ? cellAt(cell->y(), cell->x()) : nullptr;
  }

  // The current cell while the grid has the focus.
  QAccessibleInterface* focusChild() const override {
    if (!Widget()->hasFocus() || Grid() == nullptr) return nullptr;
    if (const auto current = Grid()->CurrentCell()) return cellAt(current->y(), current->x());
    return const_cast<TStringGridAccessible*>(this);
  }

  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::TableInterface) return static_cast<QAccessibleTableInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
  }

  // QAccessibleTableInterface: no caption, no headers, nothing selectable.
  QAccessibleInterface* caption() const override { return nullptr; }
  QAccessibleInterface* summary() const override { return nullptr; }
  QAccessibleInterface* cellAt(int row, int column) const override {
    if (row < 0 || column < 0 || row >= rowCount() || column >= columnCount()) return nullptr;
    return child(row * columnCount() + column);
  }
  int selectedCellCount() const override { return 0; }
  QList<QAccessibleInterface*> selectedCells() const override { return {}; }
  QString columnDescription(int column) const override {
    return QStringLiteral("Spalte %1").arg(column);
  }
  QString rowDescription(int row) const override { return QStringLiteral("Zeile %1").arg(row); }
  int selectedColumnCount() const override { return 0; }
  int selectedRowCount() const override { return 0; }
  int columnCount() const override { return Grid() ? Grid()->ColCount() : 0; }
  int rowCount() const override { return Grid() ? Grid()->RowCount() : 0; }
  QList<int> selectedColumns() const override { return {}; }
  QList<int> selectedRows() const override { return {}; }
  bool isColumnSelected(int) const override { return false; }
  bool isRowSelected(int) const override { return false; }
  bool selectRow(int) override { return false; }
  bool selectColumn(int) override { return false; }
  bool unselectRow(int) override { return false; }
  bool unselectColumn(int) override { return false; }
  void modelChange(QAccessibleTableModelChangeEvent*) override {}

  // Sends a name change for every cell that reads differently from what was last told.
  void ReportChangedContents() {
    std::vector<QString> now = Contents();
    std::vector<int> changed;
    if (heard_.size() == now.size()) {
      for (std::size_t i = 0; i < now.size(); ++i) {
        if (now[i] != heard_[i]) changed.push_back(static_cast<int>(i));
      }
    }
    heard_ = std::move(now);
    for (int index : changed) Send(QAccessible::NameChanged, index);
  }

  // Qt tells of the grid's own enabled state only; a tool that keeps the states of the cells it
  // has read (Orca 48: "grayed" after the board was enabled) is told of each of them too.
  void ReportCellsEnabledChanged() {
    QAccessible::State changed;
    changed.disabled = true;
    for (std::size_t i = 0; i < cellIds_.size(); ++i) {
      if (cellIds_[i] == 0 || QAccessible::accessibleInterface(cellIds_[i]) == nullptr) continue;
      QAccessibleStateChangeEvent event(Widget(), changed);
      event.setChild(static_cast<int>(i));
      QAccessible::updateAccessibility(&event);
    }
  }

  void ReportCurrentCellFocused() {
    const auto current = Grid() ? Grid()->CurrentCell() : std::nullopt;
    if (!current || !Widget()->hasFocus()) return;
    Send(QAccessible::Focus, current->y() * columnCount() + current->x());
  }

 private:
  std::vector<QString> Contents() const {
    std::vector<QString> names;
    names.reserve(cellIds_.size());
    if (Grid() == nullptr) return names;
    for (int row = 0; row < rowCount(); ++row) {
      for (int col = 0; col < columnCount(); ++col) names.push_back(CellName(*Grid(), col, row));
    }
    return names;
  }

  void Send(QAccessible::Event type, int index) {
    QAccessibleEvent event(Widget(), type);
    event.setChild(index);
    QAccessible::updateAccessibility(&event);
  }

  mutable std::vector<QAccessible::Id> cellIds_;  // 0 until a cell is asked for
  std::vector<QString> heard_;                    // the cell names as last reported
};

// Asked with the object's own class name first: the table is made at that first question.
QAccessibleInterface* StringGridFactory(const QString& key, QObject* object) {
  if (object == nullptr || key != QLatin1String(object->metaObject()->className())) return nullptr;
  const TAccessibleCellGrid* grid = GridOf(object);
  auto* widget = grid ? qobject_cast<QWidget*>(object) : nullptr;
  if (widget == nullptr) return nullptr;
  return new TStringGridAccessible(widget, *grid);
}

TStringGridAccessible* AccessibleOf(QWidget& grid) {
  return dynamic_cast<TStringGridAccessible*>(QAccessible::queryAccessibleInterface(&grid));
}

}  // namespace

void InstallStringGridAccessibility(QAccessible::Role role) {
  static const bool installed = [role] {
    GridRole() = role;
    QAccessible::installFactory(StringGridFactory);
    return true;
  }();
  (void)installed;
}

QString CellPositionName(int ACol, int ARow) {
  return QStringLiteral("Spalte %1, Zeile %2").arg(ACol).arg(ARow);
}

// Without an assistive tool listening, nothing is compared or sent.
void NotifyCellContentsChanged(QWidget& grid) {
  if (!QAccessible::isActive()) return;
  if (TStringGridAccessible* table = AccessibleOf(grid)) table->ReportChangedContents();
}

void NotifyCellsEnabledChanged(QWidget& grid) {
  if (!QAccessible::isActive()) return;
  if (TStringGridAccessible* table = AccessibleOf(grid)) table->ReportCellsEnabledChanged();
}

void NotifyCurrentCellFocused(QWidget& grid) {
  if (!QAccessible::isActive()) return;
  if (TStringGridAccessible* table = AccessibleOf(grid)) table->ReportCurrentCellFocused();
}

}  // namespace varudov
