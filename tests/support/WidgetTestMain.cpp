// Runs the widget tests inside the program's own application object, started as the program
// starts it (the desktop layer's two phases), on Qt's offscreen platform unless the environment
// names another.
#include <gtest/gtest.h>

#include <QtGlobal>

#include "platform/boxes/Application.h"
#include "platform/desktop/DesktopStartup.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  ::testing::InitGoogleTest(&argc, argv);
  const varudov::DesktopChoices desktop = varudov::PrepareDesktopBeforeApplication();
  varudov::TApplication app(argc, argv);
  varudov::PrepareDesktopBeforeFirstWindow(app, desktop);
  return RUN_ALL_TESTS();
}
