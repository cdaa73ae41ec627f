#include "platform/accessibility/MenuItemDescription.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QPointer>
#include <QVariant>
#include <QWindow>

namespace varudov {

namespace {

constexpr char kDescriptionProperty[] = "varudovAccessibleDescription";

// The caption without its access key's "&" ("&&" stands for one "&").
QString WithoutAccessKeyMark(const QString& caption) {
  QString plain;
  for (qsizetype i = 0; i < caption.size(); ++i) {
    if (caption[i] == QLatin1Char('&') && i + 1 < caption.size()) ++i;
    plain += caption[i];
  }
  return plain;
}

QString AccessKeyOf(const QString& caption) {
  for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
    if (caption[i] != QLatin1Char('&')) continue;
    if (caption[i + 1] == QLatin1Char('&')) {
      ++i;
      continue;
    }
    return QKeySequence(Qt::ALT).toString(QKeySequence::NativeText) + caption[i + 1];
  }
  return {};
}

// A menu item as Qt shows one (name, state, place, press action), with a description.
class TDescribedMenuItem : public QAccessibleInterface, public QAccessibleActionInterface {
 public:
  explicit TDescribedMenuItem(QAction* action) : action_(action) {}

  QObject* object() const override { return action_; }
  bool isValid() const override { return action_ && Menu() != nullptr; }
  QWindow* window() const override {
    QMenu* menu = Menu();
    return menu ? menu->window()->windowHandle() : nullptr;
  }
  QAccessibleInterface* parent() const override {
    return QAccessible::queryAccessibleInterface(Menu());
  }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }

  QString text(QAccessible::Text t) const override {
    if (!action_) return {};
    switch (t) {
      case QAccessible::Name:
        return WithoutAccessKeyMark(action_->text());
      case QAccessible::Description:
        return action_->property(kDescriptionProperty).toString();
      case QAccessible::Accelerator:
        return AccessKeyOf(action_->text());
      default:
        return {};
    }
  }
  void setText(QAccessible::Text, const QString&) override {}

  QRect rect() const override {
    QMenu* menu = Menu();
    if (menu == nullptr) return {};
    const QRect place = menu->actionGeometry(action_);
    return QRect(menu->mapToGlobal(place.topLeft()), place.size());
  }

  QAccessible::Role role() const override {
    return action_ && action_->isSeparator() ? QAccessible::Separator : QAccessible::MenuItem;
  }

  QAccessible::State state() const override {
    QAccessible::State state;
    QMenu* menu = Menu();
    if (!action_ || menu == nullptr) {
      state.invalid = true;
      return state;
    }
    state.invisible = !menu->isVisible() || !action_->isVisible();
    state.focused = menu->activeAction() == action_;
    state.disabled = action_->isSeparator() || !action_->isEnabled();
    state.checkable = action_->isCheckable();
    state.checked = action_->isChecked();
    return state;
  }

  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::ActionInterface) return static_cast<QAccessibleActionInterface*>(this);
    return nullptr;
  }

  QStringList actionNames() const override {
    if (!action_ || action_->isSeparator()) return {};
    return {pressAction()};
  }
  void doAction(const QString& actionName) override {
    if (action_ && action_->isEnabled() && actionName == pressAction()) action_->trigger();
  }
  QStringList keyBindingsForAction(const QString&) const override { return {}; }

 private:
  QMenu* Menu() const {
    if (!action_) return nullptr;
    for (QObject* shownIn : action_->associatedObjects()) {
      if (auto* menu = qobject_cast<QMenu*>(shownIn)) return menu;
    }
    return nullptr;
  }

  QPointer<QAction> action_;
};

QAccessibleInterface* DescribedMenuItemFactory(const QString& key, QObject* object) {
  auto* action = qobject_cast<QAction*>(object);
  if (action == nullptr || key != QLatin1String("QAction") ||
      !action->property(kDescriptionProperty).isValid())
    return nullptr;
  return new TDescribedMenuItem(action);
}

}  // namespace

void SetMenuItemDescription(QAction& action, const QString& description) {
  static const bool installed = [] {
    QAccessible::installFactory(DescribedMenuItemFactory);
    return true;
  }();
  (void)installed;
  action.setProperty(kDescriptionProperty, description);
}

}  // namespace varudov
