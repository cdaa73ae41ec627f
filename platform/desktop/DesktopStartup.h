// The desktop layer's start, in its two phases, both called from the program's main: what has
// to be chosen before the application object loads Qt's platform, and what is installed on the
// application before its first window shows. Every start-up work-around of the window system is
// switched on here and nowhere else.
#pragma once

class QApplication;

namespace varudov {

// What the first phase chose, for the second.
struct DesktopChoices {
  bool ownTitleBar = false;
};

// Before the application object: Qt reads the title bar plugin's name as it loads its platform.
DesktopChoices PrepareDesktopBeforeApplication();

// After the application object, before the first window: the buffers Qt picks as that window
// shows, the frame settling, the modal hint and the keyboard's stay in a modal window.
void PrepareDesktopBeforeFirstWindow(QApplication& application, const DesktopChoices& choices);

}  // namespace varudov
