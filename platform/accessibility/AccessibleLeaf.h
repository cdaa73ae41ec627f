// What every accessible part of a widget shares when the part is no object of its own (a grid
// cell, a status panel): no children, the widget's window, the widget as its parent, and a
// text that assistive tools cannot set.
#pragma once

#include <QAccessible>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace varudov {

template <typename Owner>
class TAccessibleLeaf : public QAccessibleInterface {
 public:
  explicit TAccessibleLeaf(Owner* owner) : owner_(owner) {}

  QObject* object() const override { return nullptr; }
  QWindow* window() const override { return owner_ ? owner_->window()->windowHandle() : nullptr; }
  QAccessibleInterface* parent() const override {
    return QAccessible::queryAccessibleInterface(owner_.data());
  }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  void setText(QAccessible::Text, const QString&) override {}

 protected:
  QPointer<Owner> owner_;
};

}  // namespace varudov
