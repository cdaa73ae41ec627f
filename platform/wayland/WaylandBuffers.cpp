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
#include "platform/wayland/WaylandClient.h"
#include "platform/wayland/WaylandModule.h"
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

// Whether the compositor offers to draw the windows' decorations (xdg-decoration).
bool CompositorDecorates() {
#if VARUDOV_WAYLAND_NATIVE
  WaylandModule* module = LoadedWaylandModule();
  return module && module->Offers("zxdg_decoration_manager_v1");
#else
  return false;
#endif
}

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
