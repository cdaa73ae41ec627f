// The buffers the windows are painted into on Wayland. The program paints only with Qt's raster
// engine, into shared memory; Qt's EGL client-buffer integration (libEGL, Mesa's driver and
// LLVM, some 30 libraries and 50 MB) serves OpenGL, which it never uses. Qt loads that
// integration as the first window is shown, unless QT_WAYLAND_CLIENT_BUFFER_INTEGRATION names
// another; Qt 6.4 also asks it whether Qt may draw its own title bar, and draws none without it.
#pragma once

namespace varudov {

// Keeps Qt from loading its EGL client-buffer integration where nothing needs it, on Wayland
// unless the player has set QT_WAYLAND_CLIENT_BUFFER_INTEGRATION: it names the program's own
// integration (work-around SharedMemoryBuffers, plugins/shmbuffers), which loads
// nothing and lets Qt draw its title bars. Where that one is missing or switched off, it names
// no integration where the compositor draws the windows' title bars (it offers xdg-decoration,
// as KWin does), and leaves Qt's choice elsewhere. Qt reads the name at once, and the variable
// goes again, so that the programs the game starts do not inherit it. On other platforms it
// does nothing. Call once the application object exists and before the first window is shown.
void LeaveGlUnloadedWhereUnused();

}  // namespace varudov
