#include "platform/desktop/WindowSystem.h"

#include <QGuiApplication>
#include <QLatin1String>

namespace varudov {

bool IsWaylandPlatform(QStringView platformName) {
  return platformName.startsWith(QLatin1String("wayland"));
}

bool OnWayland() {
  return IsWaylandPlatform(QGuiApplication::platformName());
}

}  // namespace varudov
