#include "platform/wayland/module/WaylandRegistry.h"

#include <algorithm>

namespace varudov {

namespace {

WaylandRegistry* Self(void* data) {
  return static_cast<WaylandRegistry*>(data);
}

}  // namespace

const wl_registry_listener WaylandRegistry::kListener = {
    [](void* data, wl_registry*, uint32_t name, const char* interface, uint32_t version) {
      WaylandRegistry* self = Self(data);
      self->globals_.push_back({name, interface, version});
      if (!self->started_) return;
      const std::vector<Watcher*> watchers = self->watchers_;
      for (Watcher* watcher : watchers) watcher->GlobalAdded(self->globals_.back());
    },
    [](void* data, wl_registry*, uint32_t name) {
      WaylandRegistry* self = Self(data);
      std::erase_if(self->globals_, [name](const Global& global) { return global.name == name; });
      const std::vector<Watcher*> watchers = self->watchers_;
      for (Watcher* watcher : watchers) watcher->GlobalRemoved(name);
    },
};

WaylandRegistry::WaylandRegistry(wl_display* display) {
  wl_event_queue* queue = wl_display_create_queue(display);
  auto* wrapper = static_cast<wl_display*>(wl_proxy_create_wrapper(display));
  wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(wrapper), queue);
  registry_ = wl_display_get_registry(wrapper);
  wl_proxy_wrapper_destroy(wrapper);
  wl_registry_add_listener(registry_, &kListener, this);
  wl_display_roundtrip_queue(display, queue);
  // From now on on the default queue, and so is every object bound from the registry.
  wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(registry_), nullptr);
  wl_event_queue_destroy(queue);
  started_ = true;
}

WaylandRegistry::~WaylandRegistry() {
  wl_registry_destroy(registry_);
}

const WaylandRegistry::Global* WaylandRegistry::Find(const char* interface) const {
  const auto found = std::find_if(globals_.begin(), globals_.end(), [interface](const Global& g) {
    return g.interface == interface;
  });
  return found == globals_.end() ? nullptr : &*found;
}

void* WaylandRegistry::Bind(const Global& global, const wl_interface& interface, uint32_t newest,
                            uint32_t& version) {
  version = std::min(global.version, newest);
  return wl_registry_bind(registry_, global.name, &interface, version);
}

void WaylandRegistry::Unwatch(Watcher* watcher) {
  std::erase(watchers_, watcher);
}

}  // namespace varudov
