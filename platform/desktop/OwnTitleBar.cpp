#include "platform/desktop/OwnTitleBar.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QStringList>
#include <QVersionNumber>
#include <QtGlobal>

#include "platform/desktop/Workarounds.h"

#ifndef VARUDOV_PLUGINS_FROM_PROGRAM
#define VARUDOV_PLUGINS_FROM_PROGRAM "plugins"
#endif

namespace varudov {
namespace {

constexpr const char* kVariable = "QT_WAYLAND_DECORATION";
constexpr const char* kKey = "varudovadure";
constexpr const char* kPluginFile = "wayland-decoration-client/libvarudovadure-titlebar.so";

// The plugin folder holding the title bar: plugins/ next to the program (the build tree), then
// the installed folder; empty when neither holds it.
QString PluginFolder() {
  // The program's own file: the application object, which knows it, is not made yet.
  const QString program = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
  if (program.isEmpty()) return {};
  const QDir here = QFileInfo(program).absoluteDir();
  for (const QString& folder :
       {here.filePath(QStringLiteral("plugins")),
        QDir::cleanPath(here.filePath(QStringLiteral(VARUDOV_PLUGINS_FROM_PROGRAM)))})
    if (QFileInfo::exists(QDir(folder).filePath(QLatin1String(kPluginFile)))) return folder;
  return {};
}

}  // namespace

bool ChooseOwnTitleBar() {
  if (qEnvironmentVariableIsSet(kVariable)) return false;  // the player's choice wins
  if (!WorkaroundNeeded(Workaround::OwnTitleBar)) return false;
  const QVersionNumber running = QLibraryInfo::version();
  if (running.majorVersion() != 6 || running.minorVersion() != 4) return false;
  const QString folder = PluginFolder();
  if (folder.isEmpty()) return false;
  QCoreApplication::addLibraryPath(folder);
  qputenv(kVariable, kKey);
  return true;
}

}  // namespace varudov
