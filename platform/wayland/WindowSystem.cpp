#include "platform/wayland/WindowSystem.h"

#include <QGuiApplication>
#include <QLatin1String>
#include <QWindow>

#include "platform/Workarounds.h"

namespace varudov {

bool IsWaylandPlatform(QStringView platformName) {
  return platformName.startsWith(QLatin1String("wayland"));
}

bool OnWayland() {
  return IsWaylandPlatform(QGuiApplication::platformName());
}

bool CanRequestActivation() {
  if (!OnWayland() || !WorkaroundNeeded(Workaround::ActivationAfterPopup)) return true;
  // Work-around ActivationAfterPopup: QWaylandXdgSurface::requestActivate() reads the focus
  // window's platform window without asking whether it still has one.
  const QWindow* focused = QGuiApplication::focusWindow();
  return focused == nullptr || focused->handle() != nullptr;
}

}  // namespace varudov
