#include "platform/wayland/OwnTitleBar.h"

#include <QCoreApplication>
#include <QString>
#include <QVariant>
#include <QWindow>
#include <QtGlobal>

#include "platform/Workarounds.h"
#include "platform/wayland/ProgramPlugins.h"

namespace varudov {
namespace {

constexpr const char* kVariable = "QT_WAYLAND_DECORATION";
constexpr const char* kKey = "varudovadure";
constexpr const char* kPluginFile = "wayland-decoration-client/libvarudovadure-titlebar.so";
// The title bar's child of the window and its property, as plugins/titlebar/TitleBar.h names them.
constexpr const char* kTellerName = "varudovadure-title-bar";
constexpr const char* kOnFrame = "pointerOnFrame";
constexpr const char* kOnWindow = "pointerOnWindow";

bool TitleBarSays(const QWindow* window, const char* property) {
  if (!window) return false;
  const QObject* teller =
      window->findChild<QObject*>(QLatin1String(kTellerName), Qt::FindDirectChildrenOnly);
  return teller && teller->property(property).toBool();
}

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

bool PointerOnOwnTitleBar(const QWindow* window) {
  return TitleBarSays(window, kOnFrame);
}

bool PointerOnWindowOfOwnTitleBar(const QWindow* window) {
  return TitleBarSays(window, kOnWindow);
}

}  // namespace varudov
