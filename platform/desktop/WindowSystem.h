// Which window system the program runs on, asked in one way everywhere.
#pragma once

#include <QStringView>

namespace varudov {

// Whether a Qt platform of this name talks Wayland itself: "wayland" and its variants such as
// "wayland-egl", not "xcb" (also under XWayland), "offscreen" or any other.
bool IsWaylandPlatform(QStringView platformName);

// Whether the program runs on Wayland itself (not through XWayland). Asks the application.
bool OnWayland();

}  // namespace varudov
