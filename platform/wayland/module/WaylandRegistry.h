// The program's one registry on Qt's Wayland connection: it learns the compositor's globals,
// binds them for the module's pieces and tells them of globals that come and go later.
#pragma once

#include <wayland-client.h>

#include <cstdint>
#include <string>
#include <vector>

namespace varudov {

class WaylandRegistry {
 public:
  struct Global {
    uint32_t name;
    std::string interface;
    uint32_t version;
  };

  // Told of globals that appear or go after the first round trip.
  class Watcher {
   public:
    virtual void GlobalAdded(const Global&) {}
    virtual void GlobalRemoved(uint32_t) {}

   protected:
    ~Watcher() = default;
  };

  // Learns the globals in one round trip on a queue of its own, which dispatches none of Qt's
  // events; later news comes on the display's default queue, which Qt dispatches on the main
  // thread.
  explicit WaylandRegistry(wl_display* display);
  ~WaylandRegistry();

  WaylandRegistry(const WaylandRegistry&) = delete;
  WaylandRegistry& operator=(const WaylandRegistry&) = delete;

  // The first global of `interface` offered; null where none is.
  const Global* Find(const char* interface) const;

  // Binds `global` as `interface` at the lower of its version and `newest`; the bound version
  // goes to `version`.
  void* Bind(const Global& global, const wl_interface& interface, uint32_t newest,
             uint32_t& version);

  void Watch(Watcher* watcher) { watchers_.push_back(watcher); }
  void Unwatch(Watcher* watcher);

 private:
  static const wl_registry_listener kListener;

  wl_registry* registry_ = nullptr;
  std::vector<Global> globals_;
  std::vector<Watcher*> watchers_;
  bool started_ = false;  // the first round trip is over
};

}  // namespace varudov
