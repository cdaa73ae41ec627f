#include "platform/wayland/WaylandPointerFocus.h"

#include <QGuiApplication>
#include <QWindow>

#if VARUDOV_WAYLAND_NATIVE
#include <wayland-client-protocol.h>

#include <cstring>

#include "platform/Workarounds.h"
#include "platform/wayland/WaylandClient.h"
#endif

namespace varudov {

#if VARUDOV_WAYLAND_NATIVE

namespace {

// Version 1 of the seat: its pointer sends enter, leave, motion, button and axis, no more.
constexpr unsigned kSeatVersion = 1;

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

  // Only the crossings matter; every other event of a version-1 seat's pointer is heard and
  // dropped. The events later versions added (frame, axis_source, ..., warp, one more with
  // nearly every libwayland release) are never sent to it, so their members stay empty,
  // whichever libwayland the listener is compiled against.
  static constexpr wl_pointer_listener kPointer = [] {
    wl_pointer_listener listener{};
    listener.enter = [](void* data, wl_pointer*, uint32_t, wl_surface* surface, wl_fixed_t,
                        wl_fixed_t) { Self(data)->focus_ = surface; };
    listener.leave = [](void* data, wl_pointer*, uint32_t, wl_surface*) {
      Self(data)->focus_ = nullptr;
    };
    listener.motion = [](void*, wl_pointer*, uint32_t, wl_fixed_t, wl_fixed_t) {};
    listener.button = [](void*, wl_pointer*, uint32_t, uint32_t, uint32_t, uint32_t) {};
    listener.axis = [](void*, wl_pointer*, uint32_t, uint32_t, wl_fixed_t) {};
    return listener;
  }();
};

std::unique_ptr<WaylandPointerFocus> WaylandPointerFocus::Create() {
  const WaylandClient* client = WaylandClient::Loaded();
  if (!client || !WorkaroundNeeded(Workaround::WaylandPointerFocus)) return nullptr;
  wl_proxy* display = AsProxy(client->display);
  std::unique_ptr<WaylandPointerFocus> focus(new WaylandPointerFocus);
  focus->client_ = client;
  // The registry lives on the display's default queue, which Qt dispatches on the main thread;
  // Qt sends the request with its next flush, and the seat arrives a round trip later.
  focus->registry_ = reinterpret_cast<wl_registry*>(
      client->Create(display, WL_DISPLAY_GET_REGISTRY, client->registryInterface,
                     client->version(display), nullptr));
  client->Listen(focus->registry_, Listeners::kRegistry, focus.get());
  return focus;
}

WaylandPointerFocus::~WaylandPointerFocus() {
  ReleasePointer();
  if (seat_) client_->destroy(AsProxy(seat_));
  if (registry_) client_->destroy(AsProxy(registry_));
}

void WaylandPointerFocus::OnGlobal(unsigned name, const char* interface, unsigned version) {
  if (seat_ || std::strcmp(interface, client_->seatInterface->name) != 0 || version < kSeatVersion)
    return;
  // wl_registry.bind: the global's name, then the new object's interface name and version.
  seat_ = reinterpret_cast<wl_seat*>(
      client_->Create(AsProxy(registry_), WL_REGISTRY_BIND, client_->seatInterface, kSeatVersion,
                      name, client_->seatInterface->name, kSeatVersion, nullptr));
  seatName_ = name;
  client_->Listen(seat_, Listeners::kSeat, this);
}

void WaylandPointerFocus::OnGlobalRemoved(unsigned name) {
  if (!seat_ || name != seatName_) return;
  ReleasePointer();
  client_->destroy(AsProxy(seat_));
  seat_ = nullptr;
}

void WaylandPointerFocus::OnCapabilities(unsigned capabilities) {
  const bool hasPointer = capabilities & WL_SEAT_CAPABILITY_POINTER;
  if (hasPointer && !pointer_) {
    pointer_ = reinterpret_cast<wl_pointer*>(
        client_->Create(AsProxy(seat_), WL_SEAT_GET_POINTER, client_->pointerInterface,
                        client_->version(AsProxy(seat_)), nullptr));
    client_->Listen(pointer_, Listeners::kPointer, this);
  } else if (!hasPointer) {
    ReleasePointer();
  }
}

void WaylandPointerFocus::ReleasePointer() {
  if (pointer_) client_->destroy(AsProxy(pointer_));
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
