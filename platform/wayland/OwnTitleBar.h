// Work-around OwnTitleBar: choosing the program's own Wayland title bar
// (plugins/titlebar/TitleBar.h says why Qt's does not do).
#pragma once

namespace varudov {

// Names the program's title bar plugin to Qt's Wayland client (QT_WAYLAND_DECORATION) and adds
// its folder to Qt's plugin paths: plugins/ next to the program in the build tree, or the
// installed plugin folder found from the program's place. Does nothing when the player has set
// QT_WAYLAND_DECORATION, when the row is switched off, when the running Qt is not the 6.4 the
// plugin implements, or when the plugin is not there (then Qt draws its own). To be called
// before the application object is made. Returns whether it chose the program's title bar.
bool ChooseOwnTitleBar();

}  // namespace varudov
