#include "platform/wayland/WaylandPointerFocus.h"

#include <QGuiApplication>
#include <QWindow>

#include "platform/Workarounds.h"
#include "platform/wayland/WaylandClient.h"
#include "platform/wayland/WaylandModule.h"

namespace varudov {

WaylandPointerFocus::WaylandPointerFocus(std::unique_ptr<WaylandPointerCrossings> crossings)
    : crossings_(std::move(crossings)) {}

WaylandPointerFocus::~WaylandPointerFocus() = default;

#if VARUDOV_WAYLAND_NATIVE

std::unique_ptr<WaylandPointerFocus> WaylandPointerFocus::Create() {
  WaylandModule* module = LoadedWaylandModule();
  if (!module || !WorkaroundNeeded(Workaround::WaylandPointerFocus)) return nullptr;
  return std::unique_ptr<WaylandPointerFocus>(new WaylandPointerFocus(module->WatchPointer()));
}

bool WaylandPointerFocus::Listening() const {
  return crossings_->Listening();
}

bool WaylandPointerFocus::OnWindowOrMenu(QWindow* window) const {
  wl_surface* focus = crossings_->Surface();
  if (!focus) return false;
  if (focus == SurfaceOf(window)) return true;
  const auto windows = QGuiApplication::topLevelWindows();
  for (QWindow* other : windows) {
    if (other->type() == Qt::Popup && other->isVisible() && focus == SurfaceOf(other)) return true;
  }
  return false;
}

#else  // built without the Wayland module

std::unique_ptr<WaylandPointerFocus> WaylandPointerFocus::Create() {
  return nullptr;
}
bool WaylandPointerFocus::Listening() const {
  return false;
}
bool WaylandPointerFocus::OnWindowOrMenu(QWindow*) const {
  return false;
}

#endif

}  // namespace varudov
