#include "platform/accessibility/StatusBarAccessible.h"
#include "platform/accessibility/AccessibleLeaf.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <vector>

#include "platform/toolkit/StatusBar.h"

namespace varudov {

namespace {

// One panel: a label whose name is the panel's text. Panels are no objects of their own, so
// the bar creates their interfaces, registers them with QAccessible and deletes them when it
// goes.
class TPanelAccessible : public TAccessibleLeaf<TStatusBar> {
 public:
  TPanelAccessible(TStatusBar* bar, int index) : TAccessibleLeaf(bar), index_(index) {}

  bool isValid() const override { return owner_ && index_ < owner_->PanelCount(); }

  QString text(QAccessible::Text t) const override {
    if (t != QAccessible::Name || !isValid()) return {};
    return owner_->PanelText(index_);
  }

  QRect rect() const override {
    if (!isValid()) return {};
    const QRect panel = owner_->PanelRect(index_);
    return QRect(owner_->mapToGlobal(panel.topLeft()), panel.size());
  }

  QAccessible::Role role() const override { return QAccessible::StaticText; }

  QAccessible::State state() const override {
    QAccessible::State state;
    state.readOnly = true;
    state.invalid = !isValid();
    state.invisible = !owner_ || !owner_->isVisible();
    return state;
  }

  const TStatusBar* Bar() const { return owner_.data(); }
  int Index() const { return index_; }

 private:
  int index_;
};

class TStatusBarAccessible : public QAccessibleWidget {
 public:
  explicit TStatusBarAccessible(TStatusBar* bar) : QAccessibleWidget(bar, QAccessible::StatusBar) {}

  ~TStatusBarAccessible() override {
    for (QAccessible::Id id : panelIds_) {
      if (id != 0) QAccessible::deleteAccessibleInterface(id);
    }
  }

  TStatusBar* Bar() const { return static_cast<TStatusBar*>(widget()); }

  int childCount() const override { return Bar()->PanelCount(); }

  QAccessibleInterface* child(int index) const override {
    if (index < 0 || index >= childCount()) return nullptr;
    if (panelIds_.size() < static_cast<std::size_t>(childCount()))
      panelIds_.resize(static_cast<std::size_t>(childCount()), 0);
    QAccessible::Id& id = panelIds_[static_cast<std::size_t>(index)];
    if (id != 0) {
      if (QAccessibleInterface* panel = QAccessible::accessibleInterface(id)) return panel;
    }
    auto* panel = new TPanelAccessible(Bar(), index);
    id = QAccessible::registerAccessibleInterface(panel);
    return panel;
  }

  int indexOfChild(const QAccessibleInterface* child) const override {
    const auto* panel = dynamic_cast<const TPanelAccessible*>(child);
    if (panel == nullptr || panel->Bar() != Bar()) return -1;
    return panel->Index();
  }

  QAccessibleInterface* childAt(int x, int y) const override {
    const QPoint local = Bar()->mapFromGlobal(QPoint(x, y));
    for (int i = 0; i < childCount(); ++i) {
      if (Bar()->PanelRect(i).contains(local)) return child(i);
    }
    return nullptr;
  }

 private:
  mutable std::vector<QAccessible::Id> panelIds_;  // 0 until a panel is asked for
};

QAccessibleInterface* StatusBarFactory(const QString& key, QObject* object) {
  if (key != QLatin1String(TStatusBar::staticMetaObject.className())) return nullptr;
  if (auto* bar = qobject_cast<TStatusBar*>(object)) return new TStatusBarAccessible(bar);
  return nullptr;
}

}  // namespace

void InstallStatusBarAccessibility() {
  static const bool installed = [] {
    QAccessible::installFactory(StatusBarFactory);
    return true;
  }();
  (void)installed;
}

void NotifyPanelTextChanged(TStatusBar& bar, int index) {
  QAccessibleEvent event(&bar, QAccessible::NameChanged);
  event.setChild(index);
  QAccessible::updateAccessibility(&event);
}

}  // namespace varudov
