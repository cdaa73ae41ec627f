#include "platform/accessibility/Announcement.h"

#include "platform/Workarounds.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QVariant>
#include <QWidget>

namespace varudov {

#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
namespace {

constexpr char kSlotProperty[] = "varudovAnnouncementSlot";
constexpr char kNextProperty[] = "varudovNextAnnouncementSlot";

// A notification: its name is the text last announced through it.
QAccessibleInterface* AnnouncementFactory(const QString& key, QObject* object) {
  auto* widget = qobject_cast<QWidget*>(object);
  if (widget == nullptr || key != QLatin1String("QWidget") ||
      !widget->property(kSlotProperty).toBool())
    return nullptr;
  return new QAccessibleWidget(widget, QAccessible::Notification);
}

void InstallAnnouncementAccessibility() {
  static const bool installed = [] {
    QAccessible::installFactory(AnnouncementFactory);
    return true;
  }();
  (void)installed;
}

QWidget* NextSlot(QWidget& host) {
  QList<QWidget*> holders;
  for (QObject* child : host.children()) {
    auto* widget = qobject_cast<QWidget*>(child);
    if (widget != nullptr && widget->property(kSlotProperty).toBool()) holders.push_back(widget);
  }
  while (holders.size() < kAnnouncementSlots) {
    auto* slot = new QWidget(&host);
    slot->setProperty(kSlotProperty, true);
    // Nothing to see, to click or to focus: it exists only to be spoken.
    slot->setGeometry(0, 0, 0, 0);
    slot->setFocusPolicy(Qt::NoFocus);
    slot->setAttribute(Qt::WA_TransparentForMouseEvents);
    slot->hide();
    holders.push_back(slot);
  }
  const int next = host.property(kNextProperty).toInt() % kAnnouncementSlots;
  host.setProperty(kNextProperty, (next + 1) % kAnnouncementSlots);
  return holders[next];
}

}  // namespace
#endif

void Announce(QWidget& host, const QString& text) {
  if (!QAccessible::isActive() || text.isEmpty()) return;
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
  // Qt 6.8 announces a text itself. Sourced on the top-level window (a frame), each reaches
  // Orca 48 at once: from another object Orca drops a second announcement within 0.1 s.
  if (QWidget* window = host.window()) {
    QAccessibleAnnouncementEvent announcement(window, text);
    QAccessible::updateAccessibility(&announcement);
  }
#else
  // Work-around SpokenAnnouncements: Qt 6.4 has no announcement; Orca 43 speaks a
  // notification that shows.
  if (!WorkaroundNeeded(Workaround::SpokenAnnouncements)) return;
  InstallAnnouncementAccessibility();
  QWidget* slot = NextSlot(host);
  slot->setAccessibleName(text);
  // Showing sends the change of "showing" that the screen reader answers by speaking the
  // name; hidden again at once, the notification stays out of the way of a review of the
  // window.
  slot->show();
  slot->hide();
#endif
}

}  // namespace varudov
