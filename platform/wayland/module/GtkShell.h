// mutter's gtk_shell1 on Qt's connection, through which a window's surface is marked modal
// (work-around WaylandModalHint, platform/wayland/WaylandModalHint.h says why). Bound once, where
// the compositor offers it (mutter does; KWin and weston do not).
#pragma once

#include <memory>

#include "platform/wayland/WaylandModule.h"
#include "platform/wayland/module/WaylandRegistry.h"

struct gtk_shell1;

namespace varudov {

class GtkShell {
 public:
  // Binds gtk_shell1 where the registry knows it; whether it is bound.
  bool Bind(WaylandRegistry& registry);

  // A gtk_surface1 for `surface` with set_modal sent; null unless bound.
  std::unique_ptr<WaylandModalSurface> MarkModal(wl_surface* surface) const;

 private:
  gtk_shell1* shell_ = nullptr;  // for the whole run
};

}  // namespace varudov
