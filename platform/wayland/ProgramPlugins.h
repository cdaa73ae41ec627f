// Where the program's own plugins of Qt's Wayland client stand (the title bar, the buffers).
#pragma once

#include <QString>

namespace varudov {

// The plugin folder that holds `pluginFile` (a path below the folder, such as
// "wayland-decoration-client/libvarudovadure-titlebar.so"): plugins/ next to the program (the
// build tree), then the installed folder found from the program's place; empty when neither
// holds it. Asks nothing of the application object, which need not exist yet.
QString ProgramPluginFolder(const QString& pluginFile);

// Whether the running Qt is the one the program and its plugins were built against (same major
// and minor version): the plugins implement that Qt's private interfaces.
bool RunningQtTakesProgramPlugins();

}  // namespace varudov
