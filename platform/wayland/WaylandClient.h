// Qt's Wayland connection and the few entry points of libwayland-client the program calls,
// looked up in the copy that Qt's wayland platform plugin has loaded. The program is not linked
// with the library, so a start on X11 does not load it (that cost the dynamic loader 1.3 million
// instructions).
//
// The protocol header's inline requests (wl_registry_bind, wl_seat_get_pointer, ...) would name
// the library's symbols, so the users make them here instead, with the same arguments.
#pragma once

#include <wayland-client-core.h>

class QWindow;
struct wl_surface;

namespace varudov {

// Any object of the protocol as the proxy that libwayland's calls take.
inline wl_proxy* AsProxy(void* object) {
  return static_cast<wl_proxy*>(object);
}

// The window's wl_surface on Qt's connection; null while it has no platform window.
wl_surface* SurfaceOf(QWindow* window);

struct WaylandClient {
  wl_display* display;  // Qt's connection
  decltype(&wl_proxy_marshal_flags) marshalFlags;
  decltype(&wl_proxy_add_listener) addListener;
  decltype(&wl_proxy_destroy) destroy;
  decltype(&wl_proxy_get_version) version;
  decltype(&wl_display_flush) flush;
  // A queue of one's own, for a round trip that dispatches none of Qt's events.
  decltype(&wl_display_create_queue) createQueue;
  decltype(&wl_event_queue_destroy) destroyQueue;
  decltype(&wl_proxy_create_wrapper) createWrapper;
  decltype(&wl_proxy_wrapper_destroy) destroyWrapper;
  decltype(&wl_proxy_set_queue) setQueue;
  decltype(&wl_display_roundtrip_queue) roundtripQueue;
  const wl_interface* registryInterface;
  const wl_interface* surfaceInterface;

  // Null unless the application runs on Qt's wayland platform. Looked up once, so not before the
  // application object exists.
  static const WaylandClient* Loaded();

  // A request that creates an object of `interface` and `objectVersion`.
  template <typename... Args>
  wl_proxy* Create(wl_proxy* proxy, uint32_t opcode, const wl_interface* interface,
                   uint32_t objectVersion, Args... args) const {
    return marshalFlags(proxy, opcode, interface, objectVersion, 0, args...);
  }

  // Hands `object`'s events to `listener` (a wl_*_listener), with `data` as their first argument.
  template <typename Listener>
  void Listen(void* object, const Listener& listener, void* data) const {
    addListener(static_cast<wl_proxy*>(object),
                reinterpret_cast<void (**)(void)>(const_cast<Listener*>(&listener)), data);
  }
};

}  // namespace varudov
