#include "platform/WaylandPointerFocus.h"

#include <QGuiApplication>
#include <QWindow>

#if VARUDOV_WAYLAND_NATIVE
#include <qpa/qplatformnativeinterface.h>
#include <wayland-client.h>

#include <cstring>
#endif

namespace varudov {

#if VARUDOV_WAYLAND_NATIVE

namespace {

// Version 1 of the seat: its pointer sends enter, leave, motion, button and axis, no more.
constexpr unsigned kSeatVersion = 1;

QPlatformNativeInterface* Native() {
  return QGuiApplication::platformNativeInterface();
}

wl_surface* SurfaceOf(QWindow* window) {
  if (!window || !window->handle()) return nullptr;
  return static_cast<wl_surface*>(Native()->nativeResourceForWindow("surface", window));
}

}  // namespace

struct WaylandPointerFocus::Listeners {
  static WaylandPointerFocus* Self(void* data) { return static_cast<WaylandPointerFocus*>(data); }

  static constexpr wl_registry_listener kRegistry = {
      [](void* data, wl_registry*, uint32_t name, const char* interface, uint32_t version) {
        Self(data)->OnGlobal(name, interface, version);
      },
      [](void* data, wl_registry*, uint32_t name) { Self(data)->OnGlobalRemoved(name); },
  };

  static constexpr wl_seat_listener kSeat = {
      [](void* data, wl_seat*, uint32_t capabilities) { Self(data)->OnCapabilities(capabilities); },
      [](void*, wl_seat*, const char*) {},
  };

  // Only the crossings matter; every other event is heard and dropped.
  static constexpr wl_pointer_listener kPointer = {
      [](void* data, wl_pointer*, uint32_t, wl_surface* surface, wl_fixed_t, wl_fixed_t) {
        Self(data)->focus_ = surface;
      },
      [](void* data, wl_pointer*, uint32_t, wl_surface*) { Self(data)->focus_ = nullptr; },
      [](void*, wl_pointer*, uint32_t, wl_fixed_t, wl_fixed_t) {},
      [](void*, wl_pointer*, uint32_t, uint32_t, uint32_t, uint32_t) {},
      [](void*, wl_pointer*, uint32_t, uint32_t, wl_fixed_t) {},
      [](void*, wl_pointer*) {},
      [](void*, wl_pointer*, uint32_t) {},
      [](void*, wl_pointer*, uint32_t, uint32_t) {},
      [](void*, wl_pointer*, uint32_t, int32_t) {},
      [](void*, wl_pointer*, uint32_t, int32_t) {},
  };
};

std::unique_ptr<WaylandPointerFocus> WaylandPointerFocus::Create() {
  if (QGuiApplication::platformName() != QLatin1String("wayland") || !Native()) return nullptr;
  auto* display = static_cast<wl_display*>(Native()->nativeResourceForIntegration("wl_display"));
  if (!display) return nullptr;
  std::unique_ptr<WaylandPointerFocus> focus(new WaylandPointerFocus);
  // The registry lives on the display's default queue, which Qt dispatches on the main thread;
  // Qt sends the request with its next flush, and the seat arrives a round trip later.
  focus->registry_ = wl_display_get_registry(display);
  wl_registry_add_listener(focus->registry_, &Listeners::kRegistry, focus.get());
  return focus;
}

WaylandPointerFocus::~WaylandPointerFocus() {
  ReleasePointer();
  if (seat_) wl_seat_destroy(seat_);
  if (registry_) wl_registry_destroy(registry_);
}

void WaylandPointerFocus::OnGlobal(unsigned name, const char* interface, unsigned version) {
  if (seat_ || std::strcmp(interface, wl_seat_interface.name) != 0 || version < kSeatVersion)
    return;
  seat_ =
      static_cast<wl_seat*>(wl_registry_bind(registry_, name, &wl_seat_interface, kSeatVersion));
  seatName_ = name;
  wl_seat_add_listener(seat_, &Listeners::kSeat, this);
}

void WaylandPointerFocus::OnGlobalRemoved(unsigned name) {
  if (!seat_ || name != seatName_) return;
  ReleasePointer();
  wl_seat_destroy(seat_);
  seat_ = nullptr;
}

void WaylandPointerFocus::OnCapabilities(unsigned capabilities) {
  const bool hasPointer = capabilities & WL_SEAT_CAPABILITY_POINTER;
  if (hasPointer && !pointer_) {
    pointer_ = wl_seat_get_pointer(seat_);
    wl_pointer_add_listener(pointer_, &Listeners::kPointer, this);
  } else if (!hasPointer) {
    ReleasePointer();
  }
}

void WaylandPointerFocus::ReleasePointer() {
  if (pointer_) wl_pointer_destroy(pointer_);
  pointer_ = nullptr;
  focus_ = nullptr;
}

bool WaylandPointerFocus::OnWindowOrMenu(QWindow* window) const {
  if (!focus_) return false;
  if (focus_ == SurfaceOf(window)) return true;
  const auto windows = QGuiApplication::topLevelWindows();
  for (QWindow* other : windows) {
    if (other->type() == Qt::Popup && other->isVisible() && focus_ == SurfaceOf(other)) return true;
  }
  return false;
}

#else  // built without the Wayland client library

struct WaylandPointerFocus::Listeners {};

std::unique_ptr<WaylandPointerFocus> WaylandPointerFocus::Create() {
  return nullptr;
}
WaylandPointerFocus::~WaylandPointerFocus() = default;
void WaylandPointerFocus::OnGlobal(unsigned, const char*, unsigned) {}
void WaylandPointerFocus::OnGlobalRemoved(unsigned) {}
void WaylandPointerFocus::OnCapabilities(unsigned) {}
void WaylandPointerFocus::ReleasePointer() {}
bool WaylandPointerFocus::OnWindowOrMenu(QWindow*) const {
  return false;
}

#endif

}  // namespace varudov
