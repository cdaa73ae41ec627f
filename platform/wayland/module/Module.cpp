// The program's Wayland module: one registry on Qt's connection and the pieces that use it, each
// handed out through WaylandModule (platform/wayland/WaylandModule.h).
#include <wayland-client.h>

#include "platform/wayland/WaylandModule.h"
#include "platform/wayland/module/GtkShell.h"
#include "platform/wayland/module/WaylandRegistry.h"

namespace varudov {

namespace {

class Module final : public WaylandModule {
 public:
  explicit Module(wl_display* display) : display_(display), registry_(display) {}

  void Flush() override { wl_display_flush(display_); }

  bool Offers(const char* interface) const override { return registry_.Find(interface); }

  void SettleReads() override {
    // libwayland's read of a queue waits until every thread that prepared a read has read or
    // cancelled.
    wl_event_queue* queue = wl_display_create_queue(display_);
    wl_display_roundtrip_queue(display_, queue);
    wl_event_queue_destroy(queue);
  }

  bool BindGtkShell() override { return gtkShell_.Bind(registry_); }
  std::unique_ptr<WaylandModalSurface> MarkModal(wl_surface* surface) override {
    return gtkShell_.MarkModal(surface);
  }

 private:
  wl_display* display_;
  WaylandRegistry registry_;
  GtkShell gtkShell_;
};

}  // namespace

}  // namespace varudov

extern "C" __attribute__((visibility("default"))) varudov::WaylandModule* varudov_wayland_module(
    wl_display* display) {
  // Made once and kept to the end: the program never unloads the module, and Qt's connection
  // may be gone by the time static objects are destroyed.
  static auto* module = new varudov::Module(display);
  return module;
}
