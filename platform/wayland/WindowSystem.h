// Which window system the program runs on, asked in one way everywhere.
#pragma once

#include <QStringView>

namespace varudov {

// Whether a Qt platform of this name talks Wayland itself: "wayland" and its variants such as
// "wayland-egl", not "xcb" (also under XWayland), "offscreen" or any other.
bool IsWaylandPlatform(QStringView platformName);

// Whether the program runs on Wayland itself (not through XWayland). Asks the application.
bool OnWayland();

// Whether asking for a window's activation is safe now. Qt 6.4's Wayland client asks the
// compositor for an activation token through the focus window's platform window; a menu that
// has just closed stays the focus window without one, and the request crashes (work-around
// ActivationAfterPopup). Elsewhere always true.
bool CanRequestActivation();

}  // namespace varudov
