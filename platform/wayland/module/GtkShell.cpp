#include "platform/wayland/module/GtkShell.h"

#include "platform/wayland/module/gtk-shell-client-protocol.h"

namespace varudov {

namespace {

// Version 4 is the first whose gtk_surface1 can be released; older ones are destroyed on our
// side only.
constexpr uint32_t kNewest = GTK_SURFACE1_RELEASE_SINCE_VERSION;

class ModalSurface final : public WaylandModalSurface {
 public:
  ModalSurface(gtk_shell1* shell, wl_surface* surface)
      : gtkSurface_(gtk_shell1_get_gtk_surface(shell, surface)) {
    // Its events (configure, configure_edges) are not needed: a proxy without a listener drops
    // them.
    gtk_surface1_set_modal(gtkSurface_);
  }

  ~ModalSurface() override {
    if (gtk_surface1_get_version(gtkSurface_) >= GTK_SURFACE1_RELEASE_SINCE_VERSION)
      gtk_surface1_release(gtkSurface_);
    else
      gtk_surface1_destroy(gtkSurface_);
  }

  ModalSurface(const ModalSurface&) = delete;
  ModalSurface& operator=(const ModalSurface&) = delete;

 private:
  gtk_surface1* gtkSurface_;
};

}  // namespace

bool GtkShell::Bind(WaylandRegistry& registry) {
  if (shell_) return true;
  const WaylandRegistry::Global* global = registry.Find(gtk_shell1_interface.name);
  if (!global) return false;
  // Its one event (capabilities) is not needed either.
  uint32_t version = 0;
  shell_ = static_cast<gtk_shell1*>(registry.Bind(*global, gtk_shell1_interface, kNewest, version));
  return true;
}

std::unique_ptr<WaylandModalSurface> GtkShell::MarkModal(wl_surface* surface) const {
  if (!shell_ || !surface) return nullptr;
  return std::make_unique<ModalSurface>(shell_, surface);
}

}  // namespace varudov
