#include "platform/wayland/WaylandModalHint.h"

#include <QEvent>
#include <QPointer>
#include <QWindow>

#if VARUDOV_WAYLAND_NATIVE
#include <wayland-client-protocol.h>

#include <algorithm>
#include <cstring>

#include "platform/Workarounds.h"
#include "platform/wayland/WaylandClient.h"
#endif

namespace varudov {

#if VARUDOV_WAYLAND_NATIVE

namespace {

// mutter's gtk_shell1 as far as it is used here: no header of it is installed, so its two
// interfaces are written out as wayland-scanner would, from the protocol's description. Version
// 4 is the first whose gtk_surface1 can be released; older ones are destroyed on our side only.
constexpr int kVersion = 4;
constexpr uint32_t kGetGtkSurface = 0;  // gtk_shell1.get_gtk_surface(new_id, wl_surface)
constexpr uint32_t kSetModal = 1;       // gtk_surface1.set_modal()
constexpr uint32_t kRelease = 5;        // gtk_surface1.release(), since version 4

extern const wl_interface kGtkSurface;

// The argument types of the messages below; wl_surface's is the loaded library's, set at
// Install.
const wl_interface* gTypes[] = {
    nullptr,      nullptr, nullptr,      nullptr,
    nullptr,      nullptr, &kGtkSurface, nullptr,  // get_gtk_surface
    &kGtkSurface,                                  // system_bell
};
const wl_interface** const kNone = gTypes;
const wl_interface** const kGetGtkSurfaceTypes = gTypes + 6;
const wl_interface** const kSystemBellTypes = gTypes + 8;

const wl_message kShellRequests[] = {
    {"get_gtk_surface", "no", kGetGtkSurfaceTypes},
    {"set_startup_id", "?s", kNone},
    {"system_bell", "?o", kSystemBellTypes},
    {"notify_launch", "3s", kNone},
};
const wl_message kShellEvents[] = {
    {"capabilities", "u", kNone},
};
const wl_interface kGtkShell = {"gtk_shell1", kVersion, 4, kShellRequests, 1, kShellEvents};

const wl_message kSurfaceRequests[] = {
    {"set_dbus_properties", "?s?s?s?s?s?s", kNone},
    {"set_modal", "", kNone},
    {"unset_modal", "", kNone},
    {"present", "u", kNone},
    {"request_focus", "3?s", kNone},
    {"release", "4", kNone},
};
const wl_message kSurfaceEvents[] = {
    {"configure", "a", kNone},
    {"configure_edges", "2a", kNone},
};
const wl_interface kGtkSurface = {"gtk_surface1", kVersion, 6, kSurfaceRequests, 2, kSurfaceEvents};

// The registry of our own on Qt's connection and the gtk_shell1 bound from it, for the whole run.
struct Shell {
  const WaylandClient* client = nullptr;
  wl_proxy* registry = nullptr;
  wl_proxy* shell = nullptr;
  uint32_t version = 0;

  static Shell& Instance() {
    static Shell shell;
    return shell;
  }

  void OnGlobal(uint32_t name, const char* interface, uint32_t offered) {
    if (shell || std::strcmp(interface, kGtkShell.name) != 0) return;
    version = std::min<uint32_t>(offered, kVersion);
    shell = client->Create(registry, WL_REGISTRY_BIND, &kGtkShell, version, name, kGtkShell.name,
                           version, nullptr);
    // Its one event (capabilities) is not needed: a proxy without a listener drops its events.
  }
};

constexpr wl_registry_listener kRegistry = {
    [](void*, wl_registry*, uint32_t name, const char* interface, uint32_t version) {
      Shell::Instance().OnGlobal(name, interface, version);
    },
    [](void*, wl_registry*, uint32_t) {},  // mutter does not withdraw gtk_shell1
};

// Marks one window modal at each showing: a gtk_surface1 for its wl_surface, which Qt creates
// anew for every showing, and set_modal on it. Sent as the showing's first expose arrives: then
// Qt has given the surface its toplevel role (mutter ignores set_modal before), and the first
// frame, at which mutter decides where the window goes, follows from the expose.
class ModalMark : public QObject {
 public:
  explicit ModalMark(QWindow& window) : window_(&window) { window.installEventFilter(this); }

  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Expose) Mark();
    return false;
  }

  ~ModalMark() override { Release(); }

 private:
  void Mark() {
    Shell& shell = Shell::Instance();
    wl_surface* surface = SurfaceOf(window_);
    if (!shell.shell || !surface || surface == marked_) return;
    Release();
    gtkSurface_ = shell.client->Create(shell.shell, kGetGtkSurface, &kGtkSurface, shell.version,
                                       nullptr, surface);
    shell.client->marshalFlags(gtkSurface_, kSetModal, nullptr, shell.version, 0);
    marked_ = surface;
  }

  void Release() {
    if (!gtkSurface_) return;
    Shell& shell = Shell::Instance();
    if (shell.version >= kVersion)
      shell.client->marshalFlags(gtkSurface_, kRelease, nullptr, shell.version,
                                 WL_MARSHAL_FLAG_DESTROY);
    else
      shell.client->destroy(gtkSurface_);
    gtkSurface_ = nullptr;
    marked_ = nullptr;
  }

  QPointer<QWindow> window_;
  wl_proxy* gtkSurface_ = nullptr;
  wl_surface* marked_ = nullptr;  // the surface of the showing marked last
};

}  // namespace

void WaylandModalHint::Install() {
  const WaylandClient* client = WaylandClient::Loaded();
  Shell& shell = Shell::Instance();
  if (!client || shell.registry || !WorkaroundNeeded(Workaround::WaylandModalHint)) return;
  gTypes[7] = client->surfaceInterface;
  shell.client = client;
  wl_proxy* display = AsProxy(client->display);
  // On the display's default queue, which Qt dispatches on the main thread; the globals arrive
  // with Qt's next round trip, long before a box can open.
  shell.registry = client->Create(display, WL_DISPLAY_GET_REGISTRY, client->registryInterface,
                                  client->version(display), nullptr);
  client->Listen(shell.registry, kRegistry, nullptr);
}

bool WaylandModalHint::Bound() {
  return Shell::Instance().shell != nullptr;
}

std::unique_ptr<QObject> WaylandModalHint::MarkModal(QWindow& window) {
  if (!Bound()) return nullptr;
  return std::make_unique<ModalMark>(window);
}

#else  // built without the Wayland client library

void WaylandModalHint::Install() {}
bool WaylandModalHint::Bound() {
  return false;
}
std::unique_ptr<QObject> WaylandModalHint::MarkModal(QWindow&) {
  return nullptr;
}

#endif

}  // namespace varudov
