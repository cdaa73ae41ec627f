// Where the program's own plugins of Qt's Wayland client stand (the title bar, the buffers).
#pragma once

#include <QString>

namespace varudov {

// The plugin folder that holds `pluginFile` (a path below the folder, such as
// "wayland-decoration-client/libvarudovadure-titlebar.so"): plugins/ next to the program (the
// build tree), then the installed folder found from the program's place; empty when neither
// holds it. Asks nothing of the application object, which need not exist yet.
QString ProgramPluginFolder(const QString& pluginFile);

// Whether the running Qt is the 6.4 whose interfaces the plugins implement.
bool RunningQtTakesProgramPlugins();

}  // namespace varudov
