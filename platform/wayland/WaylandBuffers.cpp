#include "platform/wayland/WaylandBuffers.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QLoggingCategory>
#include <QOpenGLContext>
#include <QString>

#include "platform/Workarounds.h"
#include "platform/wayland/ProgramPlugins.h"
#include "platform/wayland/WindowSystem.h"

#if VARUDOV_WAYLAND_NATIVE
#include <wayland-client-protocol.h>

#include <cstring>

#include "platform/wayland/WaylandClient.h"
#endif

namespace varudov {

namespace {

constexpr const char* kIntegrationVariable = "QT_WAYLAND_CLIENT_BUFFER_INTEGRATION";
// A name of no integration: Qt finds no plugin of it and paints every window in shared memory.
constexpr const char* kNoIntegration = "none";
// The program's own integration (work-around SharedMemoryBuffers) and its file. It stands in a
// plugin folder of its own: Qt takes any title bar plugin found in its plugin paths, and the
// program's title bar may be switched off while its buffers are not.
constexpr const char* kOwnIntegration = "varudovadure-shm";
constexpr const char* kOwnPluginRoom = "buffers";
constexpr const char* kOwnPluginFile =
    "buffers/wayland-graphics-integration-client/libvarudovadure-shm.so";

// Whether the program's own integration can be loaded; if so, adds its folder to Qt's plugin
// paths. Named, it has Qt load its EGL integration only for a window that paints with OpenGL.
bool ChooseOwnIntegration() {
  if (!WorkaroundNeeded(Workaround::SharedMemoryBuffers) || !RunningQtTakesProgramPlugins())
    return false;
  const QString folder = ProgramPluginFolder(QLatin1String(kOwnPluginFile));
  if (folder.isEmpty()) return false;
  QCoreApplication::addLibraryPath(QDir(folder).filePath(QLatin1String(kOwnPluginRoom)));
  return true;
}

#if VARUDOV_WAYLAND_NATIVE

// Whether the compositor offers to draw the windows' decorations (xdg-decoration), asked on a
// queue of its own, so that the round trip dispatches none of Qt's events.
bool CompositorDecorates() {
  const WaylandClient* client = WaylandClient::Loaded();
  if (client == nullptr) return false;
  wl_proxy* display = AsProxy(client->display);
  wl_event_queue* queue = client->createQueue(client->display);
  auto* wrapper = static_cast<wl_proxy*>(client->createWrapper(display));
  client->setQueue(wrapper, queue);
  wl_proxy* registry = client->Create(wrapper, WL_DISPLAY_GET_REGISTRY, client->registryInterface,
                                      client->version(wrapper), nullptr);
  bool offered = false;
  static constexpr wl_registry_listener kRegistry = {
      [](void* data, wl_registry*, uint32_t, const char* interface, uint32_t) {
        if (std::strcmp(interface, "zxdg_decoration_manager_v1") == 0)
          *static_cast<bool*>(data) = true;
      },
      [](void*, wl_registry*, uint32_t) {},
  };
  client->Listen(registry, kRegistry, &offered);
  client->roundtripQueue(client->display, queue);
  client->destroy(registry);
  client->destroyWrapper(wrapper);
  client->destroyQueue(queue);
  return offered;
}

#else

bool CompositorDecorates() {
  return false;
}

#endif

}  // namespace

void LeaveGlUnloadedWhereUnused() {
  if (!OnWayland() || qEnvironmentVariableIsSet(kIntegrationVariable)) return;
  const bool own = ChooseOwnIntegration();
  // Without it Qt draws no title bar; where the compositor draws them, no integration is needed.
  if (!own && !CompositorDecorates()) return;
  qputenv(kIntegrationVariable, own ? kOwnIntegration : kNoIntegration);
  // Qt looks the integration up once, at the first question about OpenGL. Asked now, the
  // warning about no integration of that name, a choice made on purpose, is left out, and the
  // variable can go again: the programs the game starts (the browser through xdg-open) would
  // look for an integration they do not have.
  if (!own) QLoggingCategory::setFilterRules(QStringLiteral("qt.qpa.wayland.warning=false"));
  QOpenGLContext::supportsThreadedOpenGL();
  if (!own) QLoggingCategory::setFilterRules(QString());
  qunsetenv(kIntegrationVariable);
}

}  // namespace varudov
