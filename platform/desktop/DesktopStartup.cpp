#include "platform/desktop/DesktopStartup.h"

#include <QApplication>
#include <QtGlobal>

#include "platform/desktop/ModalInput.h"
#include "platform/wayland/OwnTitleBar.h"
#include "platform/wayland/WaylandBuffers.h"
#include "platform/wayland/WaylandFrameSettle.h"
#include "platform/wayland/WaylandModalHint.h"
#include "platform/wayland/WindowSystem.h"

namespace varudov {

DesktopChoices PrepareDesktopBeforeApplication() {
  DesktopChoices choices;
  // Work-around OwnTitleBar: chosen before the application object, which loads Qt's platform.
  choices.ownTitleBar = ChooseOwnTitleBar();
  return choices;
}

void PrepareDesktopBeforeFirstWindow(QApplication& application, const DesktopChoices& choices) {
  // Off Wayland nothing reads the title bar's choice, and the programs the game starts (the
  // browser through xdg-open) would inherit it.
  if (choices.ownTitleBar && !OnWayland()) qunsetenv("QT_WAYLAND_DECORATION");
  // Qt picks its buffers as the first window is shown.
  LeaveGlUnloadedWhereUnused();
  WaylandFrameSettle::Install(&application);
  WaylandModalHint::Install();
  KeepKeyboardInModalWindow(&application);
}

}  // namespace varudov
