#include "platform/toolkit/LinkLabel.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>

namespace varudov {

namespace {

// A link with a press action. The action only queues the click: a click may open a modal
// window, whose nested event loop must not run inside the assistive tool's call.
class TLinkLabelAccessible : public QAccessibleWidget {
 public:
  explicit TLinkLabelAccessible(TLinkLabel* label) : QAccessibleWidget(label, QAccessible::Link) {}

  TLinkLabel* Label() const { return static_cast<TLinkLabel*>(widget()); }

  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name && Label()->accessibleName().isEmpty()) return Label()->text();
    return QAccessibleWidget::text(t);
  }

  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    state.linked = true;
    state.hotTracked = Label()->IsHot();
    return state;
  }

  QStringList actionNames() const override {
    return QStringList{pressAction()} + QAccessibleWidget::actionNames();
  }

  void doAction(const QString& actionName) override {
    if (actionName == pressAction()) {
      QTimer::singleShot(0, Label(), &TLinkLabel::Click);
      return;
    }
    QAccessibleWidget::doAction(actionName);
  }

  QStringList keyBindingsForAction(const QString& actionName) const override {
    if (actionName == pressAction()) return {QStringLiteral("Return"), QStringLiteral("Space")};
    return QAccessibleWidget::keyBindingsForAction(actionName);
  }
};

QAccessibleInterface* LinkLabelFactory(const QString& key, QObject* object) {
  if (key != QLatin1String(TLinkLabel::staticMetaObject.className())) return nullptr;
  if (auto* label = qobject_cast<TLinkLabel*>(object)) return new TLinkLabelAccessible(label);
  return nullptr;
}

void InstallLinkLabelAccessibility() {
  static const bool installed = [] {
    QAccessible::installFactory(LinkLabelFactory);
    return true;
  }();
  (void)installed;
}

}  // namespace

TLinkLabel::TLinkLabel(QWidget* parent) : QLabel(parent) {
  InstallLinkLabelAccessibility();
  setFocusPolicy(Qt::TabFocus);
}

void TLinkLabel::Click() {
  emit clicked();
}

void TLinkLabel::UpdateHot() {
  const bool hot = pointerOver_ || hasFocus();
  if (hot == hot_) return;
  hot_ = hot;
  if (hot_) {
    emit entered();
  } else {
    emit left();
  }
}

void TLinkLabel::enterEvent(QEnterEvent* event) {
  QLabel::enterEvent(event);
  pointerOver_ = true;
  UpdateHot();
}

void TLinkLabel::leaveEvent(QEvent* event) {
  QLabel::leaveEvent(event);
  pointerOver_ = false;
  UpdateHot();
}

void TLinkLabel::focusInEvent(QFocusEvent* event) {
  QLabel::focusInEvent(event);
  UpdateHot();
}

void TLinkLabel::focusOutEvent(QFocusEvent* event) {
  QLabel::focusOutEvent(event);
  UpdateHot();
}

void TLinkLabel::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    QLabel::mousePressEvent(event);
    return;
  }
  pressed_ = true;
  event->accept();
}

void TLinkLabel::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    QLabel::mouseReleaseEvent(event);
    return;
  }
  const bool click = pressed_ && rect().contains(event->position().toPoint());
  pressed_ = false;
  event->accept();
  if (click) Click();
}

void TLinkLabel::keyPressEvent(QKeyEvent* event) {
  const bool plain = (event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier |
                                            Qt::AltModifier | Qt::MetaModifier)) == 0;
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
      if (plain) {
        event->accept();
        if (!event->isAutoRepeat()) Click();
        return;
      }
      break;
    default:
      break;
  }
  QLabel::keyPressEvent(event);
}

}  // namespace varudov
