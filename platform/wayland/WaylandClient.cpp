// Built only with the Wayland client headers (VARUDOV_WAYLAND_NATIVE).
#if VARUDOV_WAYLAND_NATIVE
#include "platform/wayland/WaylandClient.h"

#include <qpa/qplatformnativeinterface.h>
#include <QGuiApplication>
#include <QWindow>

#include <dlfcn.h>

#include "platform/wayland/WindowSystem.h"

namespace varudov {

wl_surface* SurfaceOf(QWindow* window) {
  if (!window || !window->handle()) return nullptr;
  return static_cast<wl_surface*>(
      QGuiApplication::platformNativeInterface()->nativeResourceForWindow("surface", window));
}

namespace {

template <typename Entry>
bool Find(void* library, const char* name, Entry& entry) {
  entry = reinterpret_cast<Entry>(dlsym(library, name));
  return entry != nullptr;
}

WaylandClient Lookup(bool& complete) {
  WaylandClient client{};
  complete = false;
  QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
  if (!OnWayland() || !native) return client;
  client.display = static_cast<wl_display*>(native->nativeResourceForIntegration("wl_display"));
  // RTLD_NOLOAD: only a library already in the process; nothing is loaded for this.
  void* library = dlopen("libwayland-client.so.0", RTLD_LAZY | RTLD_NOLOAD);
  complete = client.display && library &&
             Find(library, "wl_proxy_marshal_flags", client.marshalFlags) &&
             Find(library, "wl_proxy_add_listener", client.addListener) &&
             Find(library, "wl_proxy_destroy", client.destroy) &&
             Find(library, "wl_proxy_get_version", client.version) &&
             Find(library, "wl_display_flush", client.flush) &&
             Find(library, "wl_display_create_queue", client.createQueue) &&
             Find(library, "wl_event_queue_destroy", client.destroyQueue) &&
             Find(library, "wl_proxy_create_wrapper", client.createWrapper) &&
             Find(library, "wl_proxy_wrapper_destroy", client.destroyWrapper) &&
             Find(library, "wl_proxy_set_queue", client.setQueue) &&
             Find(library, "wl_display_roundtrip_queue", client.roundtripQueue) &&
             Find(library, "wl_registry_interface", client.registryInterface) &&
             Find(library, "wl_surface_interface", client.surfaceInterface);
  return client;
}

}  // namespace

const WaylandClient* WaylandClient::Loaded() {
  static bool complete = false;
  static const WaylandClient client = Lookup(complete);
  return complete ? &client : nullptr;
}

}  // namespace varudov

#endif
