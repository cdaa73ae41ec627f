// What the program's Wayland module does on Qt's Wayland connection. The module
// (module/, libvarudovadure-wayland.so) links libwayland-client and speaks the protocols; the
// program loads it only on Wayland (WaylandClient.h), so that a start on X11 loads neither. Both
// sides are built together, so the interface between them is plain C++; the module stays loaded
// for the whole run.
#pragma once

#include <memory>

struct wl_display;
struct wl_surface;

namespace varudov {

// A window's surface marked modal for the compositor, for as long as the object lives.
class WaylandModalSurface {
 public:
  virtual ~WaylandModalSurface() = default;
};

class WaylandModule {
 public:
  virtual ~WaylandModule() = default;

  // Sends what is queued for the compositor.
  virtual void Flush() = 0;

  // Whether the compositor offers a global of `interface` ("zxdg_decoration_manager_v1").
  virtual bool Offers(const char* interface) const = 0;

  // Returns once every thread that had prepared to read the connection has read or cancelled,
  // and the compositor has answered what was sent: a round trip on a queue of the module's own,
  // so that it dispatches none of Qt's events.
  virtual void SettleReads() = 0;

  // Binds mutter's gtk_shell1 where the compositor offers it; whether it is bound.
  virtual bool BindGtkShell() = 0;
  // Marks `surface` modal (gtk_surface1.set_modal); null unless gtk_shell1 is bound.
  virtual std::unique_ptr<WaylandModalSurface> MarkModal(wl_surface* surface) = 0;
};

// The module's one entry point, found under this name: the module on Qt's `display`, made at
// the first call.
using WaylandModuleEntry = WaylandModule* (*)(wl_display* display);
inline constexpr const char* kWaylandModuleEntry = "varudov_wayland_module";
inline constexpr const char* kWaylandModuleFile = "libvarudovadure-wayland.so";

}  // namespace varudov
