#include "platform/wayland/WaylandFrameSettle.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QGuiApplication>
#include <QPlatformSurfaceEvent>
#include <QThread>
#include <QWindow>

#if VARUDOV_WAYLAND_NATIVE
#include <qpa/qplatformwindow.h>

#include "platform/Workarounds.h"
#include "platform/wayland/WaylandClient.h"
#include "platform/wayland/WaylandModule.h"
#endif

namespace varudov {

namespace {

// Swallows the one update asked for, so that no repaint starts a new frame just before the hide.
class UpdateCatcher : public QObject {
 public:
  bool arrived = false;

  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::UpdateRequest) return false;
    arrived = true;
    return true;
  }
};

}  // namespace

bool WaylandFrameSettle::Install(QObject* parent) {
#if VARUDOV_WAYLAND_NATIVE
  // Gated on the running Qt's version (6.5 destroys the callback under a lock).
  if (!LoadedWaylandModule() || !WorkaroundNeeded(Workaround::WaylandFrameSettle)) return false;
  qApp->installEventFilter(new WaylandFrameSettle(parent));
  return true;
#else
  Q_UNUSED(parent);
  return false;
#endif
}

bool WaylandFrameSettle::SettleLastFrame(QWindow* window) {
#if VARUDOV_WAYLAND_NATIVE
  // The platform window is the object Qt's frame thread hands its news to, by queued calls.
  QObject* platform = window ? dynamic_cast<QObject*>(window->handle()) : nullptr;
  WaylandModule* module = LoadedWaylandModule();
  if (!platform || !module) return true;
  UpdateCatcher catcher;
  window->installEventFilter(&catcher);
  const QDeadlineTimer patience(kPatience);
  // Twice: the first update may come from the news of an earlier frame still queued, while the
  // last one is pending; the second can come only once no frame is pending.
  for (int round = 0; round < 2 && !patience.hasExpired(); ++round) {
    catcher.arrived = false;
    window->requestUpdate();
    while (!catcher.arrived && !patience.hasExpired()) {
      module->Flush();  // a frame not yet sent is never presented
      QCoreApplication::sendPostedEvents(platform, QEvent::MetaCall);
      if (!catcher.arrived) QThread::usleep(200);
    }
  }
  window->removeEventFilter(&catcher);
  return catcher.arrived;
#else
  Q_UNUSED(window);
  return true;
#endif
}

bool WaylandFrameSettle::eventFilter(QObject* watched, QEvent* event) {
  // A window hears of its platform surface once it is created; from then on its visibleChanged
  // comes before the platform window hides.
  if (event->type() == QEvent::PlatformSurface &&
      static_cast<QPlatformSurfaceEvent*>(event)->surfaceEventType() ==
          QPlatformSurfaceEvent::SurfaceCreated) {
    if (auto* window = qobject_cast<QWindow*>(watched))
      connect(window, &QWindow::visibleChanged, this, &WaylandFrameSettle::WindowVisibleChanged,
              Qt::UniqueConnection);
  }
  return QObject::eventFilter(watched, event);
}

void WaylandFrameSettle::WindowVisibleChanged(bool visible) {
  if (!visible) SettleLastFrame(qobject_cast<QWindow*>(sender()));
}

}  // namespace varudov
