#include "platform/desktop/WaylandBuffers.h"

#include <QByteArray>
#include <QLoggingCategory>
#include <QOpenGLContext>
#include <QString>

#include "platform/desktop/WindowSystem.h"

#if VARUDOV_WAYLAND_NATIVE
#include <wayland-client-protocol.h>

#include <cstring>

#include "platform/desktop/WaylandClient.h"
#endif

namespace varudov {

namespace {

constexpr const char* kIntegrationVariable = "QT_WAYLAND_CLIENT_BUFFER_INTEGRATION";
// A name of no integration: Qt finds no plugin of it and paints every window in shared memory.
constexpr const char* kNoIntegration = "none";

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
  if (!OnWayland() || qEnvironmentVariableIsSet(kIntegrationVariable) || !CompositorDecorates())
    return;
  qputenv(kIntegrationVariable, kNoIntegration);
  // Qt looks the integration up once, at the first question about OpenGL, and warns when it
  // finds none of that name; asked now, the warning of a choice made on purpose is left out.
  QLoggingCategory::setFilterRules(QStringLiteral("qt.qpa.wayland.warning=false"));
  QOpenGLContext::supportsThreadedOpenGL();
  QLoggingCategory::setFilterRules(QString());
}

}  // namespace varudov
