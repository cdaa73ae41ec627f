// Helpers for the tests of what assistive tools see: the interface of a widget, and a
// recorder of the accessibility events the program sends.
#pragma once

#include <QAccessible>
#include <QGuiApplication>
#include <QObject>
#include <QPointer>
#include <QString>
#include <vector>

#include "tests/support/WidgetTestSupport.h"

namespace varudov::test {

inline QAccessibleInterface* AccessibleOf(QObject* object) {
  return QAccessible::queryAccessibleInterface(object);
}

inline QString NameOf(QAccessibleInterface* iface) {
  return iface != nullptr ? iface->text(QAccessible::Name) : QString();
}

// One event as it was sent: its type, the object, the child index (-1: the object itself)
// and the name of what it concerns at that moment.
struct SentEvent {
  QAccessible::Event type;
  QPointer<QObject> object;
  int child;
  QString name;
  QString message;  // what an announcement says
};

// Whether Qt passes accessibility events on here. It does only while the platform's
// accessibility is switched on, as beside a screen reader: never on the offscreen platform,
// and on X once the AT-SPI bridge has found the accessibility bus, which
// tests/support/run-with-accessibility provides.
inline bool AccessibilityEventsFlow() {
  const QString platform = QGuiApplication::platformName();
  if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal")) return false;
  return QTest::qWaitFor([] { return QAccessible::isActive(); }, 5000);
}

// Takes every accessibility event while it lives; the platform hears none of them then.
class AccessibleEventRecorder {
 public:
  AccessibleEventRecorder() : previous_(QAccessible::installUpdateHandler(&Record)) {
    Current() = this;
  }
  ~AccessibleEventRecorder() {
    QAccessible::installUpdateHandler(previous_);
    Current() = nullptr;
  }
  AccessibleEventRecorder(const AccessibleEventRecorder&) = delete;
  AccessibleEventRecorder& operator=(const AccessibleEventRecorder&) = delete;

  // The events of this type about this object (or any object when null), in order.
  std::vector<SentEvent> Of(QAccessible::Event type, const QObject* object = nullptr) const {
    std::vector<SentEvent> found;
    for (const SentEvent& event : events_) {
      if (event.type == type && (object == nullptr || event.object == object))
        found.push_back(event);
    }
    return found;
  }
  const std::vector<SentEvent>& All() const { return events_; }
  void Clear() { events_.clear(); }

 private:
  static AccessibleEventRecorder*& Current() {
    static AccessibleEventRecorder* current = nullptr;
    return current;
  }
  static void Record(QAccessibleEvent* event) {
    AccessibleEventRecorder* self = Current();
    if (self == nullptr) return;
    // An object on its way out is not asked for its interface.
    const bool going = event->type() == QAccessible::ObjectDestroyed;
    const QString name = going ? QString() : NameOf(event->accessibleInterface());
    QString message;
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    if (event->type() == QAccessible::Announcement)
      message = static_cast<QAccessibleAnnouncementEvent*>(event)->message();
#endif
    self->events_.push_back({event->type(), event->object(), event->child(), name, message});
  }

  QAccessible::UpdateHandler previous_;
  std::vector<SentEvent> events_;
};

}  // namespace varudov::test

// Skips a test of accessibility events where none flow (see AccessibilityEventsFlow). Under
// tests/support/run-with-accessibility, which switches the bridge on, that is a failure: the
// run that should check them must not pass on skips.
#define VARUDOV_SKIP_WITHOUT_ACCESSIBILITY_EVENTS()                                \
  do {                                                                             \
    if (!::varudov::test::AccessibilityEventsFlow()) {                             \
      if (!qEnvironmentVariableIsEmpty("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"))        \
        GTEST_FAIL() << "no accessibility events, though this run asked for them"; \
      GTEST_SKIP() << "no accessibility events on this platform; the run under "   \
                      "tests/support/run-with-accessibility checks them";          \
    }                                                                              \
  } while (false)
