// Qt's Wayland connection, and the program's Wayland module on it (WaylandModule.h). The program
// is not linked with libwayland-client: the module is, and it is loaded only on Wayland, so that
// a start on X11 loads neither (linked into the program, the library cost every X11 start 1.4
// million instructions).
#pragma once

class QWindow;
struct wl_surface;

namespace varudov {

class WaylandModule;

// The window's wl_surface on Qt's connection; null while it has no platform window.
wl_surface* SurfaceOf(QWindow* window);

// The module on Qt's connection; null unless the application runs on Qt's wayland platform and
// the module could be loaded (if not, one warning says why and the program goes on without
// what the module does). Loaded at the first call, so not before the application object exists.
WaylandModule* LoadedWaylandModule();

}  // namespace varudov
