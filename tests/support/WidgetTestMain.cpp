// Runs the widget tests inside the program's own application object, on Qt's offscreen
// platform unless the environment names another.
#include <gtest/gtest.h>

#include <QtGlobal>

#include "platform/boxes/Application.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  ::testing::InitGoogleTest(&argc, argv);
  varudov::TApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
