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

// Which of the program's surfaces the pointer is on, from a pointer object of the module's own.
class WaylandPointerCrossings {
 public:
  virtual ~WaylandPointerCrossings() = default;
  // Whether the compositor has handed over a pointer yet; until then nothing is known.
  virtual bool Listening() const = 0;
  // The surface the pointer is on (its decoration included); null when on none of ours.
  virtual wl_surface* Surface() const = 0;
};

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

  // A pointer object on the compositor's first seat, from now on and whenever a seat comes.
  virtual std::unique_ptr<WaylandPointerCrossings> WatchPointer() = 0;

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
