#include "platform/wayland/ProgramPlugins.h"

#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QVersionNumber>

#ifndef VARUDOV_PLUGINS_FROM_PROGRAM
#define VARUDOV_PLUGINS_FROM_PROGRAM "plugins"
#endif

namespace varudov {

QString ProgramPluginFolder(const QString& pluginFile) {
  // The program's own file: the application object, which knows it, may not be made yet.
  const QString program = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
  if (program.isEmpty()) return {};
  const QDir here = QFileInfo(program).absoluteDir();
  for (const QString& folder :
       {here.filePath(QStringLiteral("plugins")),
        QDir::cleanPath(here.filePath(QStringLiteral(VARUDOV_PLUGINS_FROM_PROGRAM)))})
    if (QFileInfo::exists(QDir(folder).filePath(pluginFile))) return folder;
  return {};
}

bool RunningQtTakesProgramPlugins() {
  const QVersionNumber running = QLibraryInfo::version();
  return running.majorVersion() == QT_VERSION_MAJOR && running.minorVersion() == QT_VERSION_MINOR;
}

}  // namespace varudov
