// Work-around OwnTitleBar: choosing the program's own Wayland title bar
// (plugins/titlebar/TitleBar.h says why Qt's does not do).
#pragma once

class QWindow;

namespace varudov {

// Names the program's title bar plugin to Qt's Wayland client (QT_WAYLAND_DECORATION) and adds
// its folder to Qt's plugin paths: plugins/ next to the program in the build tree, or the
// installed plugin folder found from the program's place. Does nothing when the player has set
// QT_WAYLAND_DECORATION, when the row is switched off, when the running Qt is not the 6.4 the
// plugin implements, or when the plugin is not there (then Qt draws its own). To be called
// before the application object is made. Returns whether it chose the program's title bar.
bool ChooseOwnTitleBar();

// Work-around WaylandPointerFocus: whether the pointer rests on `window`'s frame, its title bar
// included, as the program's own title bar tells it (plugins/titlebar/TitleBar.h, FrameTeller);
// Qt reports the move onto the bar as a Leave and nothing after. False where the bar is Qt's
// own or the pointer has not been over the window yet.
bool PointerOnOwnTitleBar(const QWindow* window);
// Whether the seat's pointer is on `window`'s surface at all, frame or client area, as the same
// title bar tells it: Qt's Leave while a menu or a box holds the pointer says nothing of that.
bool PointerOnWindowOfOwnTitleBar(const QWindow* window);

}  // namespace varudov
