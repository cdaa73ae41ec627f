#include "platform/wayland/OwnTitleBar.h"

#include <QCoreApplication>
#include <QString>
#include <QtGlobal>

#include "platform/Workarounds.h"
#include "platform/wayland/ProgramPlugins.h"

namespace varudov {
namespace {

constexpr const char* kVariable = "QT_WAYLAND_DECORATION";
constexpr const char* kKey = "varudovadure";
constexpr const char* kPluginFile = "wayland-decoration-client/libvarudovadure-titlebar.so";

}  // namespace

bool ChooseOwnTitleBar() {
  if (qEnvironmentVariableIsSet(kVariable)) return false;  // the player's choice wins
  if (!WorkaroundNeeded(Workaround::OwnTitleBar)) return false;
  if (!RunningQtTakesProgramPlugins()) return false;
  const QString folder = ProgramPluginFolder(QLatin1String(kPluginFile));
  if (folder.isEmpty()) return false;
  QCoreApplication::addLibraryPath(folder);
  qputenv(kVariable, kKey);
  return true;
}

}  // namespace varudov
