// Built only with the Wayland module (VARUDOV_WAYLAND_NATIVE).
#if VARUDOV_WAYLAND_NATIVE
#include "platform/wayland/WaylandClient.h"

#include <qpa/qplatformnativeinterface.h>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QWindow>

#include <dlfcn.h>

#include "platform/wayland/ProgramPlugins.h"
#include "platform/wayland/WaylandModule.h"
#include "platform/wayland/WindowSystem.h"

Q_LOGGING_CATEGORY(lcWaylandModule, "varudov.wayland", QtWarningMsg)

namespace varudov {

wl_surface* SurfaceOf(QWindow* window) {
  if (!window || !window->handle()) return nullptr;
  return static_cast<wl_surface*>(
      QGuiApplication::platformNativeInterface()->nativeResourceForWindow("surface", window));
}

namespace {

// What the module does, for the warning when it is missing.
constexpr const char* kWithout =
    "the game goes on without the modal hint for mutter, the frame settling and the settled "
    "end";

WaylandModule* Load() {
  QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
  if (!OnWayland() || !native) return nullptr;
  auto* display = static_cast<wl_display*>(native->nativeResourceForIntegration("wl_display"));
  if (!display) return nullptr;
  const QString file = QLatin1String(kWaylandModuleFile);
  const QString folder = ProgramPluginFolder(file);
  if (folder.isEmpty()) {
    qCWarning(lcWaylandModule).nospace().noquote()
        << "The Wayland module " << file << " is not among the program's plugins: " << kWithout;
    return nullptr;
  }
  const QByteArray path = QFile::encodeName(QDir(folder).filePath(file));
  void* library = dlopen(path.constData(), RTLD_NOW | RTLD_LOCAL);
  auto entry =
      library ? reinterpret_cast<WaylandModuleEntry>(dlsym(library, kWaylandModuleEntry)) : nullptr;
  if (!entry) {
    qCWarning(lcWaylandModule).nospace().noquote()
        << "The Wayland module " << path.constData() << " could not be loaded (" << dlerror()
        << "): " << kWithout;
    if (library) dlclose(library);
    return nullptr;
  }
  return entry(display);
}

}  // namespace

WaylandModule* LoadedWaylandModule() {
  static WaylandModule* const module = Load();
  return module;
}

}  // namespace varudov

#endif
